# The maker logo of the first screen.
qs_paint(NAME logo OUTPUT lg.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/LogoPictures.cpp)
