"""The pieces of the skin-art generator: manifest checks, kinds, painting
helpers and the renderer that turns one entry into a PNG strip."""
