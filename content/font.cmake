# The bitmap font: ASCII letters, the name-entry keys and the title marks in one 512 x 512 picture.
qs_paint(NAME font OUTPUT font.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/FontPictures.cpp)
