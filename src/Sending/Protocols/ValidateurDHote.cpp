// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/ValidateurDHote.h"

#include "Sending/Protocols/HoteInconnu.h"

using namespace Qt::StringLiterals;

// Renders a presented host key's digest as text, which verifier stores under the lock and compares
// with the expected one, and which empreinte reads back under that lock.
QString empreinteSHA256(const QByteArray& condense)
{
    return u"SHA256:"_s + QString::fromLatin1(condense.toBase64(QByteArray::OmitTrailingEquals));
}

void ValidateurDHote::verifier(const QByteArray& condense)
{
    const QString presentee = empreinteSHA256(condense);
    {
        // Stored before the comparison, so empreinte still returns a refused key.
        const std::scoped_lock garde(verrou);
        empreinte_ = presentee;
    }
    if (!attendue.isEmpty() && attendue != presentee)
        throw HoteInconnu{presentee};
}

std::optional<QString> ValidateurDHote::empreinte() const
{
    const std::scoped_lock garde(verrou);
    return empreinte_;
}
