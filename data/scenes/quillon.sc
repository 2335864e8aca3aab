camera [
  eye 1.9 0.4 4.6
  focus 0 -0.15 0
  up 0 1 0
  angle 50
  near-far 0.1 40
]

background [
  color 0.16 0.2 0.3
]

light [
  type point
  position 3 4 4
  color 0.9 0.85 0.75
  function 1 0.02 0.005
  ambient 0.15 0.15 0.18
]

light [
  type point
  position -4 1.5 2.5
  color 0.35 0.4 0.6
]

mastersubgraph finial [
  trans [
    scale 0.22 0.22 0.22
    object sphere [
      ambient 0.1 0.08 0.02
      diffuse 0.75 0.55 0.18
      specular 0.9 0.8 0.5
      reflect 0.1 0.08 0.03
      shine 40
    ]
  ]
  trans [
    translate 0 0.17 0
    scale 0.12 0.14 0.12
    object cone [
      ambient 0.1 0.08 0.02
      diffuse 0.75 0.55 0.18
      specular 0.9 0.8 0.5
      reflect 0.1 0.08 0.03
      shine 40
    ]
  ]
]

mastersubgraph crossguard [
  trans [
    rotate 0 0 1 90
    scale 0.12 1.5 0.12
    object cylinder [
      ambient 0.1 0.08 0.02
      diffuse 0.75 0.55 0.18
      specular 0.9 0.8 0.5
      reflect 0.1 0.08 0.03
      shine 40
    ]
  ]
  trans [
    scale 0.34 0.2 0.2
    object cube [
      ambient 0.1 0.08 0.02
      diffuse 0.75 0.55 0.18
      specular 0.9 0.8 0.5
      reflect 0.1 0.08 0.03
      shine 40
    ]
  ]
  trans [
    translate -0.8 0.03 0
    rotate 0 0 1 25
    subgraph finial
  ]
  trans [
    translate 0.8 0.03 0
    rotate 0 0 1 -25
    subgraph finial
  ]
]

mastersubgraph blade [
  trans [
    translate 0 -1.2 0
    scale 0.22 2.4 0.05
    object cube [
      ambient 0.08 0.08 0.09
      diffuse 0.55 0.57 0.6
      specular 0.9 0.9 0.9
      reflect 0.25 0.25 0.27
      shine 60
    ]
  ]
  trans [
    translate 0 -1 0
    scale 0.05 1.8 0.07
    object cube [
      ambient 0.05 0.05 0.06
      diffuse 0.4 0.42 0.45
      specular 1 1 1
      reflect 0.35 0.35 0.37
      shine 90
    ]
  ]
  trans [
    translate 0 -2.6 0
    rotate 0 0 1 180
    scale 0.22 0.4 0.05
    object cone [
      ambient 0.08 0.08 0.09
      diffuse 0.55 0.57 0.6
      specular 0.9 0.9 0.9
      reflect 0.25 0.25 0.27
      shine 60
    ]
  ]
]

mastersubgraph sword [
  trans [
    subgraph blade
  ]
  trans [
    translate 0 0.06 0
    subgraph crossguard
  ]
  trans [
    translate 0 0.5 0
    scale 0.11 0.7 0.11
    object cylinder [
      ambient 0.06 0.04 0.02
      diffuse 0.45 0.27 0.13
      specular 0.1 0.1 0.1
      shine 5
      texture ../data/scenes/textures/leather.png 1 6
    ]
  ]
  trans [
    translate 0 0.95 0
    scale 0.24 0.24 0.24
    object sphere [
      ambient 0.1 0.08 0.02
      diffuse 0.75 0.55 0.18
      specular 0.9 0.8 0.5
      reflect 0.1 0.08 0.03
      shine 40
    ]
  ]
  trans [
    translate 0 0.95 0.1
    scale 0.09 0.09 0.09
    object sphere [
      ambient 0.2 0 0.02
      diffuse 0.7 0.05 0.1
      specular 1 1 1
      emit 3 0.3 0.4
      shine 100
    ]
  ]
]

mastersubgraph root [
  trans [
    translate 0 0.55 0
    rotate 0 0 1 4
    subgraph sword
  ]
  trans [
    translate 0 -1.55 0
    rotate 0 1 0 20
    scale 1.3 0.9 1
    object cube [
      ambient 0.07 0.07 0.08
      diffuse 0.42 0.42 0.45
      specular 0.05 0.05 0.05
      shine 3
    ]
  ]
  trans [
    translate 0.55 -1.85 0.35
    scale 0.9 0.6 0.8
    object sphere [
      ambient 0.07 0.07 0.08
      diffuse 0.42 0.42 0.45
      specular 0.05 0.05 0.05
      shine 3
    ]
  ]
  trans [
    translate 0 -2.05 0
    scale 8 0.1 8
    object cube [
      ambient 0.05 0.06 0.05
      diffuse 0.3 0.38 0.28
      specular 0 0 0
      shine 1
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
