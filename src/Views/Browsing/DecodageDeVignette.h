// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// The image of thumbnail bytes, or none when they do not decode whole: bytes no reader takes, or
// a JPEG cut short (no end-of-image marker at its end), which the JPEG reader would otherwise
// complete with grey. Any thread.
[[nodiscard]] std::optional<QImage> decoderLaVignette(const QByteArray& octets);
