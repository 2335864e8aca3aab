camera [
  eye 1 5 11
  focus 0.5 0.5 0
  up 0 1 0
  angle 40
  near-far 0.1 100
]

background [
  color 0.55 0.65 0.8
]

light [
  type directional
  direction 0.4 1.2 0.9
  color 0.75 0.72 0.68
  ambient 0.15 0.15 0.15
]

light [
  type point
  position -4 5 4
  color 0.3 0.3 0.35
]

mastersubgraph root [
  trans [
    translate -2.2 0 0
    scale 0.6 0.6 0.6
    object gltf [
      file ../data/gltf/still-life.glb
    ]
  ]
  trans [
    translate 2.6 0 -1
    rotate 0 1 0 -35
    scale 0.45 0.45 0.45
    object gltf [
      file ../data/gltf/still-life.glb
    ]
  ]
  trans [
    translate 0.3 0.8 2
    scale 0.8 0.8 0.8
    object sphere [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.15 0.1
      specular 0.4 0.4 0.4
      shine 40
    ]
  ]
]
