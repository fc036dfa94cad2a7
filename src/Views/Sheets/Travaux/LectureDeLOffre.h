// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <stop_token>

class PVAccount;

// Reads the account's offer again for a sheet that waits on it: `enLecture(true)` at once, then
// `enLecture(false)` once read, unless `jeton` stopped the reading.
QCoro::Task<void> relireLOffre(PVAccount& compte, std::stop_token jeton, std::function<void(bool)> enLecture);
