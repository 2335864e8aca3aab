camera [
  eye 0 2.2 6
  focus 0 0.8 0
  up 0 1 0
  angle 45
  near-far 0.1 60
]

background [
  color 0.3 0.35 0.4
]

light [
  type point
  position 3 5 4
  color 0.9 0.9 0.9
  ambient 0.1 0.1 0.1
]

light [
  type point
  position -4 3 2
  color 0.3 0.3 0.3
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    scale 10 0.1 10
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.8 0.8 0.8
      specular 0 0 0
      shine 1
      texture ../data/scenes/textures/checker.bmp 6 6
    ]
  ]
  trans [
    translate 0 2.5 -3
    scale 10 5 0.1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.8 0.8 0.8
      specular 0 0 0
      shine 1
      texture ../data/scenes/textures/checker.bmp 5 3
    ]
  ]
  trans [
    translate -0.9 0.8 0
    scale 1.6 1.6 1.6
    object sphere [
      ambient 0.02 0.02 0.03
      diffuse 0.05 0.05 0.06
      specular 1 1 1
      reflect 0.08 0.08 0.08
      transparent 0.9 0.9 0.92
      shine 100
      ior 1.5
    ]
  ]
  trans [
    translate 1.2 0.9 0.4
    scale 1 1.8 1
    object cylinder [
      ambient 0 0.03 0.01
      diffuse 0.02 0.08 0.04
      specular 1 1 1
      reflect 0.06 0.06 0.06
      transparent 0.55 0.85 0.6
      shine 100
      ior 1.33
    ]
  ]
  trans [
    translate 0.1 0.35 -1.5
    rotate 0 1 0 40
    scale 0.7 0.7 0.7
    object cube [
      ambient 0.1 0.05 0
      diffuse 0.9 0.5 0.1
      specular 0.3 0.3 0.3
      shine 20
    ]
  ]
  trans [
    translate 0 3 14
    rotate 1 0 0 -10
    scale 16 8 0.05
    object cube [
      ambient 0.8 0.85 0.9
      diffuse 0 0 0
      specular 0 0 0
      emit 2.6 2.6 2.47
    ]
  ]
]
