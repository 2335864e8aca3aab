camera [
  eye 0 2 2.9
  look 0 -0.2 -1
  up 0 1 0
  angle 60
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

mastersubgraph whitewallrow [
  trans [
    translate -0.4375 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.3125 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.1875 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.0625 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.0625 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.1875 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.3125 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.4375 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.1 0.1
      diffuse 0.75 0.75 0.73
      specular 0 0 0
      shine 1
    ]
  ]
]

mastersubgraph whitewall [
  trans [
    translate 0 -0.4375 0
    subgraph whitewallrow
  ]
  trans [
    translate 0 -0.3125 0
    subgraph whitewallrow
  ]
  trans [
    translate 0 -0.1875 0
    subgraph whitewallrow
  ]
  trans [
    translate 0 -0.0625 0
    subgraph whitewallrow
  ]
  trans [
    translate 0 0.0625 0
    subgraph whitewallrow
  ]
  trans [
    translate 0 0.1875 0
    subgraph whitewallrow
  ]
  trans [
    translate 0 0.3125 0
    subgraph whitewallrow
  ]
  trans [
    translate 0 0.4375 0
    subgraph whitewallrow
  ]
]

mastersubgraph redwallrow [
  trans [
    translate -0.4375 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.3125 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.1875 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.0625 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.0625 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.1875 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.3125 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.4375 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.1 0.02 0.02
      diffuse 0.7 0.12 0.1
      specular 0 0 0
      shine 1
    ]
  ]
]

mastersubgraph redwall [
  trans [
    translate 0 -0.4375 0
    subgraph redwallrow
  ]
  trans [
    translate 0 -0.3125 0
    subgraph redwallrow
  ]
  trans [
    translate 0 -0.1875 0
    subgraph redwallrow
  ]
  trans [
    translate 0 -0.0625 0
    subgraph redwallrow
  ]
  trans [
    translate 0 0.0625 0
    subgraph redwallrow
  ]
  trans [
    translate 0 0.1875 0
    subgraph redwallrow
  ]
  trans [
    translate 0 0.3125 0
    subgraph redwallrow
  ]
  trans [
    translate 0 0.4375 0
    subgraph redwallrow
  ]
]

mastersubgraph greenwallrow [
  trans [
    translate -0.4375 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.3125 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.1875 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate -0.0625 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.0625 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.1875 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.3125 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
  trans [
    translate 0.4375 0 0
    scale 0.125 0.125 1
    object cube [
      ambient 0.02 0.08 0.02
      diffuse 0.15 0.6 0.15
      specular 0 0 0
      shine 1
    ]
  ]
]

mastersubgraph greenwall [
  trans [
    translate 0 -0.4375 0
    subgraph greenwallrow
  ]
  trans [
    translate 0 -0.3125 0
    subgraph greenwallrow
  ]
  trans [
    translate 0 -0.1875 0
    subgraph greenwallrow
  ]
  trans [
    translate 0 -0.0625 0
    subgraph greenwallrow
  ]
  trans [
    translate 0 0.0625 0
    subgraph greenwallrow
  ]
  trans [
    translate 0 0.1875 0
    subgraph greenwallrow
  ]
  trans [
    translate 0 0.3125 0
    subgraph greenwallrow
  ]
  trans [
    translate 0 0.4375 0
    subgraph greenwallrow
  ]
]

mastersubgraph root [
  trans [
    translate 0 -0.05 0
    rotate 1 0 0 90
    scale 4.2 6.2 0.1
    subgraph whitewall
  ]
  trans [
    translate 0 4.05 0
    rotate 1 0 0 90
    scale 4.2 6.2 0.1
    subgraph whitewall
  ]
  trans [
    translate 0 2 -3.05
    scale 4.2 4.2 0.1
    subgraph whitewall
  ]
  trans [
    translate 0 2 3.05
    scale 4.2 4.2 0.1
    subgraph whitewall
  ]
  trans [
    translate -2.05 2 0
    rotate 0 1 0 90
    scale 6.2 4.2 0.1
    subgraph redwall
  ]
  trans [
    translate 2.05 2 0
    rotate 0 1 0 90
    scale 6.2 4.2 0.1
    subgraph greenwall
  ]
  trans [
    translate 0 3.98 -0.8
    scale 1.4 0.02 1.4
    object cube [
      ambient 1 1 1
      diffuse 1 1 1
      specular 0 0 0
      emit 7 6.5 5.5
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
      diffuse 0.05 0.05 0.05
      specular 0.5 0.5 0.5
      reflect 0.9 0.9 0.9
      shine 120
    ]
  ]
  trans [
    translate -0.55 0.45 0.1
    scale 0.9 0.9 0.9
    object sphere [
      ambient 0.01 0.01 0.01
      diffuse 0.03 0.03 0.03
      specular 0.6 0.6 0.6
      transparent 0.92 0.92 0.92
      shine 120
      ior 1.5
    ]
  ]
]
