camera [
  eye 0 2 2.9
  look 0 -0.05 -1
  up 0 1 0
  angle 55
  near-far 0.05 20
]

background [
  color 0 0 0
]

light [
  type point
  position 0 3.7 -0.8
  color 0.9 0.88 0.82
  function 0.6 0.1 0.02
  ambient 0.1 0.1 0.1
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    scale 4.2 0.1 6.2
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0 4.05 0
    scale 4.2 0.1 6.2
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0 2 -3.05
    scale 4.2 4.2 0.1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0 2 3.05
    scale 4.2 4.2 0.1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -2.05 2 0
    scale 0.1 4.2 6.2
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 2.05 2 0
    scale 0.1 4.2 6.2
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0 3.98 -0.8
    scale 1.4 0.02 1.4
    object cube [
      ambient 1 1 1
      diffuse 1 1 1
      specular 0 0 0
      emit 12 11 9.5
    ]
  ]
  trans [
    translate -0.8 1.2 -1.5
    rotate 0 1 0 20
    scale 1.1 2.4 1.1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.9 0.55 -0.5
    rotate 0 1 0 -18
    scale 1.1 1.1 1.1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.9 1.6 -0.5
    scale 1 1 1
    object sphere [
      ambient 0.01 0.01 0.01
      diffuse 0 0 0
      specular 0.5 0.5 0.5
      reflect 0.9 0.9 0.9
      shine 120
    ]
  ]
  trans [
    translate -0.7 0.45 0.6
    scale 0.9 0.9 0.9
    object sphere [
      ambient 0.01 0.01 0.01
      diffuse 0 0 0
      specular 0.6 0.6 0.6
      transparent 0.92 0.92 0.92
      shine 120
      ior 1.5
    ]
  ]
]
