// Placeholder bodies: replaced by the real behaviour.
#include "ui/presentation.h"

void MyketReview::OpenReview() {}
void animEvent::DisableObj() {}
void animEvent::DisableObj_withTime(float delay) {}
void animEvent::off() {}
