# Pictures of the backgrounds of stages 3, 4 and 6, painted by texpaint.
foreach(picture bg00 bg01 bg30 bg31 bg32 bg60 bg61 bg62 bg63)
  qs_paint(NAME ${picture} OUTPUT ${picture}.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/FlatBackgroundPictures.cpp)
endforeach()
