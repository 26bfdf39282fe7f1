# The title menu's pictures: the night picture, the title logo and the six menu bars.
foreach(picture t01 t02 t03)
  qs_paint(NAME ${picture} OUTPUT ${picture}.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/TitlePictures.cpp)
endforeach()
