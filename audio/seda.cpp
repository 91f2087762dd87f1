// Placeholder bodies: replaced by the real behaviour.
#include "audio/seda.h"

void seda::Gozaresh(int state) {}
void seda::Stadium(int state) {}
pf::Routine seda::helper_1() { co_return; }
pf::Routine seda::helper_2() { co_return; }
pf::Routine seda::helper_3() { co_return; }
pf::Routine seda::helper_6() { co_return; }
bool seda::silent() const { return {}; }
void seda::playLine(int position) {}
