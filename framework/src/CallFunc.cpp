/*
 * Instant actions that call a stored function; CallFuncN also passes its target node.
 */
#include "fw/CallFunc.h"

#include "fw/Node.h"

namespace fw {

void CallFunc::update(double) {
    if (fn_) fn_();
}

void CallFuncN::update(double) {
    if (fn_ && target_ != nullptr) fn_(*target_);
}

}  // namespace fw
