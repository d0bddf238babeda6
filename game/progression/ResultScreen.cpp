#include "game/progression/ResultScreen.h"

void ResultScreen::Show(const IData* data) {
    GUIScreen::Show(data);
    if (const auto* resultInfo = dynamic_cast<const ::ResultInfo*>(data)) _resultInfo = *resultInfo;
}
