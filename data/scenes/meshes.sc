camera [
  eye 0.5 3.4 6
  focus 0.2 0.3 0
  up 0 1 0
  angle 45
  near-far 0.1 60
]

background [
  color 0.6 0.7 0.85
]

light [
  type directional
  direction 0.5 1.5 0.8
  color 0.8 0.78 0.72
  ambient 0.2 0.2 0.2
]

light [
  type point
  position -3 4 3
  color 0.3 0.3 0.35
]

mastersubgraph pebbles [
  trans [
    translate -1.925 0.17 0
    rotate 0 1 0 0
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
  trans [
    translate -1.375 0.17 0
    rotate 0 1 0 37
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
  trans [
    translate -0.825 0.17 0
    rotate 0 1 0 74
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
  trans [
    translate -0.275 0.17 0
    rotate 0 1 0 111
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
  trans [
    translate 0.275 0.17 0
    rotate 0 1 0 148
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
  trans [
    translate 0.825 0.17 0
    rotate 0 1 0 185
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
  trans [
    translate 1.375 0.17 0
    rotate 0 1 0 222
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
  trans [
    translate 1.925 0.17 0
    rotate 0 1 0 259
    scale 0.22 0.22 0.22
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.07 0.06 0.05
      diffuse 0.55 0.5 0.44
      specular 0.15 0.15 0.15
      shine 12
    ]
  ]
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    scale 9 0.1 9
    object cube [
      ambient 0.05 0.05 0.05
      diffuse 0.45 0.45 0.42
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0 0 -1.925
    rotate 0 1 0 0
    subgraph pebbles
  ]
  trans [
    translate 0 0 -1.375
    rotate 0 1 0 11
    subgraph pebbles
  ]
  trans [
    translate 0 0 -0.825
    rotate 0 1 0 22
    subgraph pebbles
  ]
  trans [
    translate 0 0 -0.275
    rotate 0 1 0 33
    subgraph pebbles
  ]
  trans [
    translate 0 0 0.275
    rotate 0 1 0 44
    subgraph pebbles
  ]
  trans [
    translate 0 0 0.825
    rotate 0 1 0 55
    subgraph pebbles
  ]
  trans [
    translate 0 0 1.375
    rotate 0 1 0 66
    subgraph pebbles
  ]
  trans [
    translate 0 0 1.925
    rotate 0 1 0 77
    subgraph pebbles
  ]
  trans [
    translate 0 1.05 0
    rotate 1 0 0 70
    scale 0.7 0.7 0.7
    object mesh [
      file ../data/meshes/ring.obj
      ambient 0.1 0.08 0.05
      diffuse 0.8 0.6 0.35
      specular 0.5 0.5 0.5
      shine 30
      texture ../data/scenes/textures/wood.jpg 4 1
    ]
  ]
  trans [
    translate 2.9 0.55 1.2
    rotate 0 1 0 20
    scale 0.8 0.8 0.8
    object mesh [
      file ../data/meshes/pebble.ply
      ambient 0.06 0.06 0.07
      diffuse 0.35 0.4 0.5
      specular 0.6 0.6 0.6
      reflect 0.15 0.15 0.15
      shine 40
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
