#pragma once
// colorFromHex lives in the model, which colours its records by hex too; the drawing layers keep
// reaching it under this name.
#include "model/ColorFromHex.h"
