// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/ProtocoleDEnvoi.h"

using namespace Qt::StringLiterals;

QString rawValue(ProtocoleDEnvoi protocole)
{
    switch (protocole) {
    case ProtocoleDEnvoi::sftp: return u"sftp"_s;
    case ProtocoleDEnvoi::ftp: return u"ftp"_s;
    case ProtocoleDEnvoi::s3: return u"s3"_s;
    case ProtocoleDEnvoi::webdav: return u"webdav"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString libelle(ProtocoleDEnvoi protocole)
{
    switch (protocole) {
    case ProtocoleDEnvoi::sftp: return u"SFTP"_s;
    case ProtocoleDEnvoi::ftp: return u"FTP"_s;
    case ProtocoleDEnvoi::s3: return u"Amazon S3"_s;
    case ProtocoleDEnvoi::webdav: return u"WebDAV HTTPS"_s;
    }
    Q_UNREACHABLE();
    return {};
}

qint64 portParDefaut(ProtocoleDEnvoi protocole)
{
    switch (protocole) {
    case ProtocoleDEnvoi::sftp: return 22;
    case ProtocoleDEnvoi::ftp: return 21;
    case ProtocoleDEnvoi::s3: return 443;
    case ProtocoleDEnvoi::webdav: return 443;
    }
    Q_UNREACHABLE();
    return 0;
}
