// Placeholder bodies: replaced by the real behaviour.
#include "ball/ball.h"

void ball::onTriggerEnter(pf::GameObject& volume) {}
void ball::takepoint_OB() {}
void ball::takepoint_KB() {}
void ball::offAllKNcamerasDely() {}
void ball::offAllKNcameras() {}
