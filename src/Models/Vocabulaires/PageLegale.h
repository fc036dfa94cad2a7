// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The legal pages, in their order; the left column links to each and the main window shows the
// one asked for in a sheet.
enum class PageLegale : std::uint8_t { mentions, cgv, confidentialite };
