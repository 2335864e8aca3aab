camera [
  eye 0 5.5 8.5
  focus 0 0 0
  up 0 1 0
  angle 45
  near-far 0.1 50
]

background [
  color 0.02 0.02 0.05
]

light [
  type directional
  direction -1 1.2 0.3
  color 0.25 0.28 0.45
  ambient 0.08 0.08 0.1
]

light [
  type point
  position -3 2.5 2.5
  color 1 0.6 0.25
  function 0.3 0.15 0.05
]

light [
  type spotlight
  position 1.5 6 2.5
  direction -0.25 -1 -0.4
  color 1 1 0.95
  function 1 0 0
  aperture 18
  exponent 6
]

mastersubgraph tile [
  trans [
    scale 0.48 0.1 0.48
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.8 0.8 0.78
      specular 0.3 0.3 0.3
      shine 20
    ]
  ]
]

mastersubgraph tilerow [
  trans [
    translate -4.75 0 0
    subgraph tile
  ]
  trans [
    translate -4.25 0 0
    subgraph tile
  ]
  trans [
    translate -3.75 0 0
    subgraph tile
  ]
  trans [
    translate -3.25 0 0
    subgraph tile
  ]
  trans [
    translate -2.75 0 0
    subgraph tile
  ]
  trans [
    translate -2.25 0 0
    subgraph tile
  ]
  trans [
    translate -1.75 0 0
    subgraph tile
  ]
  trans [
    translate -1.25 0 0
    subgraph tile
  ]
  trans [
    translate -0.75 0 0
    subgraph tile
  ]
  trans [
    translate -0.25 0 0
    subgraph tile
  ]
  trans [
    translate 0.25 0 0
    subgraph tile
  ]
  trans [
    translate 0.75 0 0
    subgraph tile
  ]
  trans [
    translate 1.25 0 0
    subgraph tile
  ]
  trans [
    translate 1.75 0 0
    subgraph tile
  ]
  trans [
    translate 2.25 0 0
    subgraph tile
  ]
  trans [
    translate 2.75 0 0
    subgraph tile
  ]
  trans [
    translate 3.25 0 0
    subgraph tile
  ]
  trans [
    translate 3.75 0 0
    subgraph tile
  ]
  trans [
    translate 4.25 0 0
    subgraph tile
  ]
  trans [
    translate 4.75 0 0
    subgraph tile
  ]
]

mastersubgraph floor [
  trans [
    translate 0 0 -4.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 -4.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 -3.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 -3.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 -2.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 -2.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 -1.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 -1.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 -0.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 -0.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 0.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 0.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 1.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 1.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 2.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 2.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 3.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 3.75
    subgraph tilerow
  ]
  trans [
    translate 0 0 4.25
    subgraph tilerow
  ]
  trans [
    translate 0 0 4.75
    subgraph tilerow
  ]
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    subgraph floor
  ]
  trans [
    translate 0 0.7 0
    scale 1.2 1.2 1.2
    object sphere [
      ambient 0.1 0.1 0.1
      diffuse 0.9 0.9 0.9
      specular 0.7 0.7 0.7
      shine 50
    ]
  ]
  trans [
    translate -2.3 0.75 -1
    scale 1.1 1.5 1.1
    object cone [
      ambient 0.1 0.03 0.03
      diffuse 0.85 0.2 0.15
      specular 0.7 0.7 0.7
      shine 50
    ]
  ]
  trans [
    translate 2.3 0.6 -1.2
    scale 0.9 1.2 0.9
    object cylinder [
      ambient 0.03 0.08 0.03
      diffuse 0.2 0.75 0.3
      specular 0.7 0.7 0.7
      shine 50
    ]
  ]
  trans [
    translate 1.8 0.4 1.8
    rotate 0 1 0 30
    scale 0.8 0.8 0.8
    object cube [
      ambient 0.03 0.03 0.1
      diffuse 0.25 0.35 0.9
      specular 0.7 0.7 0.7
      shine 50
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
