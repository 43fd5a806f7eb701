# The layers of the program from the bottom up. A file may include the
# headers of its own layer and of the layers below it, never of a layer
# above; the model layers (all but the ui folders and app) never use Qt
# Widgets. Layers that are not built yet stand in the list in their place.
set(TAVLIN_LAYERS
  persist support styles display text math eval engines document
  interchange editing spell shell app)

# The layers that may use Qt Widgets in every file; elsewhere only the ui
# folders of a layer may.
set(TAVLIN_WIDGET_LAYERS app)
