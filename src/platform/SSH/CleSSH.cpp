// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SSH/CleSSH.h"

#include "platform/SSH/ErreurSSH.h"
#include "platform/SSH/JournalisationSSH.h"

#include <libssh/libssh.h>

using namespace Qt::StringLiterals;

// Both texts reach the library as C strings, so a zero byte ends them early. An absent `phrase` is
// passed as null, unlike an empty one.
CleSSH CleSSH::importer(const QByteArray& texte, const std::optional<QByteArray>& phrase)
{
    journalisationSSH();
    ssh_key cle = nullptr;
    // Without a passphrase and without a prompt function the library refuses an encrypted key.
    const int resultat = ssh_pki_import_privkey_base64(
        texte.constData(), phrase ? phrase->constData() : nullptr, nullptr, nullptr, &cle);
    if (resultat != SSH_OK || cle == nullptr) {
        // Does nothing on a null key.
        ssh_key_free(cle);
        throw ErreurSSH{ErreurSSH::Genre::cle, resultat,
            phrase ? u"the key could not be read with this passphrase"_s : u"the key could not be read"_s};
    }
    // Copies of a CleSSH share this one key; the last to go frees it with the library's own
    // function.
    return CleSSH(std::shared_ptr<ssh_key_struct>(cle, ssh_key_free));
}

QString CleSSH::type() const
{
    return QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(cle.get())));
}
