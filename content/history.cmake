# The records viewer's backdrop.
qs_paint(NAME t04 OUTPUT t04.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/HistoryPictures.cpp)
