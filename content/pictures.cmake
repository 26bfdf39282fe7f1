# Pictures of the play field and the in-play display, painted by texpaint.
foreach(picture t00 t05 sch0 zk00 b00 i00 lsr00 myblt bmb00 mychr00
        ef00 ef01 ef02 ef03 ef04 ef05 ef06 bs01 bs02 bs03 bs04 bs05 bs06)
  qs_paint(NAME ${picture} OUTPUT ${picture}.tex)
endforeach()
