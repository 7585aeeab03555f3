// Every timed action in one include: delays, moves, scales, fades, calls, sequences and eases.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/ActionComposite.h"
#include "platform/core/ActionInstant.h"
#include "platform/core/ActionInterval.h"
#include "platform/core/Ease.h"
