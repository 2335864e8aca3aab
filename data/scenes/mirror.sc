camera [
  eye 0.8 2.6 6.5
  focus 0 0.8 0
  up 0 1 0
  angle 50
  near-far 0.1 60
]

background [
  color 0.1 0.12 0.15
]

light [
  type point
  position 0 4 3
  color 0.9 0.9 0.85
  ambient 0.1 0.1 0.1
]

light [
  type point
  position -1.5 3 -2
  color 0.3 0.3 0.35
]

mastersubgraph mirror [
  trans [
    scale 0.05 2.6 3.6
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.25 0.22 0.2
      specular 0.3 0.3 0.3
      shine 20
    ]
  ]
  trans [
    translate 0.03 0 0
    scale 0.02 2.4 3.4
    object cube [
      ambient 0.03 0.03 0.03
      diffuse 0.15 0.15 0.17
      specular 1 1 1
      reflect 0.85 0.85 0.88
      shine 120
    ]
  ]
]

mastersubgraph checkers [
  trans [
    translate -1.5 0 -1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -0.5 0 -1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 0.5 0 -1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 1.5 0 -1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -1.5 0 -0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -0.5 0 -0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 0.5 0 -0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 1.5 0 -0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -1.5 0 0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -0.5 0 0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 0.5 0 0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 1.5 0 0.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -1.5 0 1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate -0.5 0 1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 0.5 0 1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.15 0.15 0.2
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
  trans [
    translate 1.5 0 1.5
    scale 1 0.1 1
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.85 0.85 0.8
      specular 0.2 0.2 0.2
      shine 10
    ]
  ]
]

mastersubgraph root [
  trans [
    translate -2 -0.05 0
    subgraph checkers
  ]
  trans [
    translate 2 -0.05 0
    subgraph checkers
  ]
  trans [
    translate -2.4 1.3 0
    subgraph mirror
  ]
  trans [
    translate 2.4 1.3 0
    rotate 0 1 0 180
    subgraph mirror
  ]
  trans [
    translate 0 0.6 0
    scale 1.2 1.2 1.2
    object sphere [
      ambient 0.1 0.02 0.02
      diffuse 0.85 0.15 0.1
      specular 0.8 0.8 0.8
      shine 60
    ]
  ]
  trans [
    translate -0.9 0.5 -1
    scale 0.6 1 0.6
    object cone [
      ambient 0.02 0.08 0.02
      diffuse 0.2 0.7 0.25
      specular 0.5 0.5 0.5
      shine 30
    ]
  ]
  trans [
    translate 1 0.4 0.9
    scale 0.8 0.8 0.8
    object sphere [
      ambient 0.03 0.03 0.03
      diffuse 0.15 0.15 0.17
      specular 1 1 1
      reflect 0.85 0.85 0.88
      shine 120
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
