# The background of the result, option and records screens.
qs_paint(NAME t04 OUTPUT t04.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/ResultPictures.cpp)
