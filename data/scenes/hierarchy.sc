camera [
  eye 0.3 3.4 5.2
  focus 0.1 0.6 -0.4
  up 0 1 0
  angle 50
  near-far 0.1 60
]

background [
  color 0.85 0.88 0.92
]

light [
  type point
  position 0 6 4
  color 0.8 0.8 0.75
  ambient 0.12 0.12 0.12
]

light [
  type directional
  direction 1 2 0.4
  color 0.35 0.35 0.4
]

mastersubgraph leg [
  trans [
    scale 0.08 1 0.08
    object cylinder [
      ambient 0.08 0.05 0.03
      diffuse 0.5 0.32 0.18
      specular 0.2 0.2 0.2
      shine 15
    ]
  ]
]

mastersubgraph table [
  trans [
    translate 0 1.03 0
    scale 2 0.07 1.2
    object cube [
      ambient 0.08 0.05 0.03
      diffuse 0.5 0.32 0.18
      specular 0.2 0.2 0.2
      shine 15
    ]
  ]
  trans [
    translate -0.85 0.5 -0.5
    subgraph leg
  ]
  trans [
    translate 0.85 0.5 -0.5
    subgraph leg
  ]
  trans [
    translate -0.85 0.5 0.5
    subgraph leg
  ]
  trans [
    translate 0.85 0.5 0.5
    subgraph leg
  ]
]

mastersubgraph chair [
  trans [
    translate 0 0.55 0
    scale 0.6 0.06 0.6
    object cube [
      ambient 0.08 0.05 0.03
      diffuse 0.5 0.32 0.18
      specular 0.2 0.2 0.2
      shine 15
    ]
  ]
  trans [
    translate 0 0.6 0
    scale 0.5 0.06 0.5
    object cube [
      ambient 0.08 0.02 0.02
      diffuse 0.7 0.15 0.12
      specular 0.1 0.1 0.1
      shine 5
    ]
  ]
  trans [
    translate 0 0.95 -0.27
    scale 0.6 0.8 0.06
    object cube [
      ambient 0.08 0.05 0.03
      diffuse 0.5 0.32 0.18
      specular 0.2 0.2 0.2
      shine 15
    ]
  ]
  trans [
    translate -0.25 0.27 -0.25
    scale 1 0.55 1
    subgraph leg
  ]
  trans [
    translate 0.25 0.27 -0.25
    scale 1 0.55 1
    subgraph leg
  ]
  trans [
    translate -0.25 0.27 0.25
    scale 1 0.55 1
    subgraph leg
  ]
  trans [
    translate 0.25 0.27 0.25
    scale 1 0.55 1
    subgraph leg
  ]
]

mastersubgraph diningset [
  trans [
    subgraph table
  ]
  trans [
    matrixCR 1 0 0 0  0 1 0 0  0 0 1 0  0.45 0 0.95 1
    subgraph chair
  ]
  trans [
    matrixCR 1 0 0 0  0 1 0 0  0 0 1 0  -0.45 0 0.95 1
    subgraph chair
  ]
  trans [
    matrixCR -1 0 0 0  0 1 0 0  0 0 -1 0  0.45 0 -0.95 1
    subgraph chair
  ]
  trans [
    matrixCR -1 0 0 0  0 1 0 0  0 0 -1 0  -0.45 0 -0.95 1
    subgraph chair
  ]
  trans [
    matrixCR 0 0 -1 0  0 1 0 0  1 0 0 0  1.35 0 0 1
    subgraph chair
  ]
  trans [
    matrixCR 0 0 1 0  0 1 0 0  -1 0 0 0  -1.35 0 0 1
    subgraph chair
  ]
  trans [
    translate 0.3 1.25 0.1
    matrixRC 0.18 0.06 0 0  0 0.35 0 0  0 0 0.18 0  0 0 0 1
    object cylinder [
      ambient 0.02 0.05 0.08
      diffuse 0.15 0.45 0.7
      specular 0.9 0.9 0.9
      reflect 0.15 0.15 0.15
      shine 80
    ]
  ]
  trans [
    translate -0.4 1.17 -0.1
    scale 0.2 0.2 0.2
    object sphere [
      ambient 0.08 0.06 0
      diffuse 0.9 0.7 0.1
      specular 0.6 0.6 0.6
      shine 30
    ]
  ]
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    scale 12 0.1 12
    object cube [
      ambient 0.06 0.06 0.06
      diffuse 0.6 0.58 0.52
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -1.9 0 0
    subgraph diningset
  ]
  trans [
    translate 2.2 0 -1.2
    rotate 0 1 0 35
    scale 0.9 0.9 0.9
    subgraph diningset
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
