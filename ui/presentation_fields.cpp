// Placeholder: callable operations.
#include "ui/presentation.h"

const pf::MethodTable* MyketReview::methods() const { return nullptr; }
const pf::MethodTable* animEvent::methods() const { return nullptr; }
