// Placeholder bodies: replaced by the real behaviour.
#include "match/manager.h"

void Manager::btn_set_camZoom(int level) {}
