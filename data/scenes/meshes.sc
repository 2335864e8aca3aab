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

mastersubgraph pebble [
  trans [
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
    translate -1.925 0.17 -1.925
    rotate 0 1 0 0
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.375 0.17 -1.925
    rotate 0 1 0 37
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.825 0.17 -1.925
    rotate 0 1 0 74
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.275 0.17 -1.925
    rotate 0 1 0 111
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.275 0.17 -1.925
    rotate 0 1 0 148
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.825 0.17 -1.925
    rotate 0 1 0 185
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.375 0.17 -1.925
    rotate 0 1 0 222
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.925 0.17 -1.925
    rotate 0 1 0 259
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.8896 0.17 -1.0077
    rotate 0 1 0 11
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.3497 0.17 -1.1126
    rotate 0 1 0 48
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.8098 0.17 -1.2176
    rotate 0 1 0 85
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.2699 0.17 -1.3225
    rotate 0 1 0 122
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.2699 0.17 -1.4275
    rotate 0 1 0 159
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.8098 0.17 -1.5324
    rotate 0 1 0 196
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.3497 0.17 -1.6374
    rotate 0 1 0 233
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.8896 0.17 -1.7423
    rotate 0 1 0 270
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.7848 0.17 -0.1039
    rotate 0 1 0 22
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.2749 0.17 -0.3099
    rotate 0 1 0 59
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.7649 0.17 -0.5159
    rotate 0 1 0 96
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.255 0.17 -0.722
    rotate 0 1 0 133
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.255 0.17 -0.928
    rotate 0 1 0 170
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.7649 0.17 -1.1341
    rotate 0 1 0 207
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.2749 0.17 -1.3401
    rotate 0 1 0 244
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.7848 0.17 -1.5461
    rotate 0 1 0 281
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.6144 0.17 0.7734
    rotate 0 1 0 33
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.1532 0.17 0.4739
    rotate 0 1 0 70
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.6919 0.17 0.1743
    rotate 0 1 0 107
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.2306 0.17 -0.1252
    rotate 0 1 0 144
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.2306 0.17 -0.4248
    rotate 0 1 0 181
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.6919 0.17 -0.7243
    rotate 0 1 0 218
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.1532 0.17 -1.0239
    rotate 0 1 0 255
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.6144 0.17 -1.3234
    rotate 0 1 0 292
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.3847 0.17 1.6122
    rotate 0 1 0 44
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.9891 0.17 1.2302
    rotate 0 1 0 81
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.5935 0.17 0.8481
    rotate 0 1 0 118
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.1978 0.17 0.466
    rotate 0 1 0 155
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.1978 0.17 0.084
    rotate 0 1 0 192
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.5935 0.17 -0.2981
    rotate 0 1 0 229
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.9891 0.17 -0.6802
    rotate 0 1 0 266
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.3847 0.17 -1.0622
    rotate 0 1 0 303
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -1.1041 0.17 2.4019
    rotate 0 1 0 55
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.7887 0.17 1.9513
    rotate 0 1 0 92
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.4732 0.17 1.5008
    rotate 0 1 0 129
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.1577 0.17 1.0503
    rotate 0 1 0 166
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.1577 0.17 0.5997
    rotate 0 1 0 203
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.4732 0.17 0.1492
    rotate 0 1 0 240
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.7887 0.17 -0.3013
    rotate 0 1 0 277
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 1.1041 0.17 -0.7519
    rotate 0 1 0 314
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.783 0.17 3.1336
    rotate 0 1 0 66
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.5593 0.17 2.6311
    rotate 0 1 0 103
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.3356 0.17 2.1287
    rotate 0 1 0 140
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.1119 0.17 1.6262
    rotate 0 1 0 177
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.1119 0.17 1.1238
    rotate 0 1 0 214
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.3356 0.17 0.6213
    rotate 0 1 0 251
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.5593 0.17 0.1189
    rotate 0 1 0 288
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.783 0.17 -0.3836
    rotate 0 1 0 325
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.433 0.17 3.8007
    rotate 0 1 0 77
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.3093 0.17 3.2648
    rotate 0 1 0 114
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.1856 0.17 2.7289
    rotate 0 1 0 151
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate -0.0619 0.17 2.193
    rotate 0 1 0 188
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.0619 0.17 1.657
    rotate 0 1 0 225
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.1856 0.17 1.1211
    rotate 0 1 0 262
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.3093 0.17 0.5852
    rotate 0 1 0 299
    scale 0.22 0.22 0.22
    subgraph pebble
  ]
  trans [
    translate 0.433 0.17 0.0493
    rotate 0 1 0 336
    scale 0.22 0.22 0.22
    subgraph pebble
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
