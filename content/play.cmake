# The stage title cards of the play scenes.
foreach(stage 1 2 3 4 5 6)
  qs_paint(NAME sttl${stage} OUTPUT sttl${stage}.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/StageTitlePictures.cpp)
endforeach()
