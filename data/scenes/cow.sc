camera [
  eye 1.2 2.2 4.6
  focus 0 0.5 0
  up 0 1 0
  angle 45
  near-far 0.1 60
]

background [
  color 0.55 0.7 0.9
]

light [
  type directional
  direction 0.6 1.4 0.3
  color 0.85 0.82 0.75
  ambient 0.2 0.2 0.22
]

light [
  type point
  position -3 3 3
  color 0.25 0.25 0.3
]

mastersubgraph fence [
  trans [
    translate -2 0.45 0
    scale 0.1 0.9 0.1
    object cylinder [
      ambient 0.06 0.04 0.02
      diffuse 0.45 0.3 0.16
      specular 0.05 0.05 0.05
      shine 2
    ]
  ]
  trans [
    translate 0 0.45 0
    scale 0.1 0.9 0.1
    object cylinder [
      ambient 0.06 0.04 0.02
      diffuse 0.45 0.3 0.16
      specular 0.05 0.05 0.05
      shine 2
    ]
  ]
  trans [
    translate 2 0.45 0
    scale 0.1 0.9 0.1
    object cylinder [
      ambient 0.06 0.04 0.02
      diffuse 0.45 0.3 0.16
      specular 0.05 0.05 0.05
      shine 2
    ]
  ]
  trans [
    translate 0 0.4 0
    scale 4.2 0.08 0.05
    object cube [
      ambient 0.06 0.04 0.02
      diffuse 0.45 0.3 0.16
      specular 0.05 0.05 0.05
      shine 2
    ]
  ]
  trans [
    translate 0 0.75 0
    scale 4.2 0.08 0.05
    object cube [
      ambient 0.06 0.04 0.02
      diffuse 0.45 0.3 0.16
      specular 0.05 0.05 0.05
      shine 2
    ]
  ]
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    scale 14 0.1 14
    object cube [
      ambient 0.03 0.06 0.02
      diffuse 0.3 0.55 0.2
      specular 0 0 0
      shine 1
      texture ../data/scenes/textures/grass.png 8 8
    ]
  ]
  trans [
    translate 0 0.56 0
    rotate 0 1 0 -30
    scale 2 2 2
    object cow [
      ambient 0.1 0.1 0.1
      diffuse 0.85 0.82 0.78
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -2.2 0.42 -1.6
    rotate 0 1 0 40
    scale 1.5 1.5 1.5
    object cow [
      ambient 0.08 0.05 0.03
      diffuse 0.55 0.35 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 0 0 -2.8
    subgraph fence
  ]
  trans [
    translate 2.9 0 -0.7
    rotate 0 1 0 90
    subgraph fence
  ]
  trans [
    translate 1.8 0.35 0.8
    rotate 1 0 0 90
    scale 0.7 0.6 0.7
    object cylinder [
      ambient 0.1 0.09 0.02
      diffuse 0.85 0.75 0.3
      specular 0.05 0.05 0.05
      shine 2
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
