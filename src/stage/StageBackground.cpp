#include "stage/StageBackground.h"

#include "core/Singleton.h"
#include "stage/sheets/Sheets.h"

namespace stagebackground {

// In the order the stage creates them (the witch's sheet last); destroyed again at its release.
void createSheets() { sheets::createStageSheets(); }

void destroySheets() { sheets::releaseStageSheets(); }

} // namespace stagebackground
