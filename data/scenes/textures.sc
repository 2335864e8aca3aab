camera [
  eye 0 3 6.5
  focus 0 0.6 0
  up 0 1 0
  angle 45
  near-far 0.1 60
]

background [
  color 0.75 0.8 0.9
]

light [
  type point
  position 2 5 5
  color 0.85 0.85 0.85
  ambient 0.15 0.15 0.15
]

light [
  type directional
  direction -1 1.5 0.3
  color 0.3 0.3 0.3
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    scale 10 0.1 10
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.7 0.7 0.7
      specular 0.1 0.1 0.1
      shine 5
      texture ../data/scenes/textures/marble.png 3 3
    ]
  ]
  trans [
    translate -1.8 0.6 0
    rotate 0 1 0 25
    scale 1.2 1.2 1.2
    object cube [
      ambient 0.05 0.05 0.08
      diffuse 0.6 0.6 0.7
      specular 0.3 0.3 0.3
      shine 20
      texture ../data/scenes/textures/checker.bmp 2 2
    ]
  ]
  trans [
    translate 0 0.8 -0.6
    scale 1 1.6 1
    object cylinder [
      ambient 0.08 0.05 0.02
      diffuse 0.7 0.45 0.25
      specular 0.2 0.2 0.2
      shine 10
      texture ../data/scenes/textures/wood.jpg 1 1
    ]
  ]
  trans [
    translate 1.8 0.7 0.2
    rotate 1 0 0 -90
    scale 1.4 1.4 1.4
    object sphere [
      ambient 0.02 0.04 0.08
      diffuse 0.2 0.4 0.7
      specular 0.4 0.4 0.4
      shine 30
      texture ../data/scenes/textures/planet.png 1 1
    ]
  ]
  trans [
    translate 0.3 0.4 1.4
    scale 0.6 0.8 0.6
    object cone [
      ambient 0.06 0.06 0.06
      diffuse 0.6 0.6 0.6
      specular 0.2 0.2 0.2
      shine 10
      texture ../data/scenes/textures/stone.png 2 1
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
