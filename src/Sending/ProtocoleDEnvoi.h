// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

// How files reach a server. The declaration order is the order in which the choices are offered.
enum class ProtocoleDEnvoi : std::uint8_t { sftp, ftp, s3, webdav };

template <>
struct Vocabulaire<ProtocoleDEnvoi> {
    static constexpr std::array cas{
        ProtocoleDEnvoi::sftp, ProtocoleDEnvoi::ftp, ProtocoleDEnvoi::s3, ProtocoleDEnvoi::webdav};
};

// "sftp", "ftp", "s3", "webdav".
[[nodiscard]] QString rawValue(ProtocoleDEnvoi protocole);
// "SFTP", "FTP", "Amazon S3", "WebDAV HTTPS": shown as they are in every language.
[[nodiscard]] QString libelle(ProtocoleDEnvoi protocole);
// The port a stored record without one takes: 22, 21, 443, 443.
[[nodiscard]] qint64 portParDefaut(ProtocoleDEnvoi protocole);
