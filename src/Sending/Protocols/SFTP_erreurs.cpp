// SPDX-License-Identifier: GPL-3.0-or-later
// The SFTP destination: how the failures of the SSH layers become send errors.
#include "Sending/Protocols/SFTP.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/DepuisErreur.h"
#include "Sending/Protocols/HoteInconnu.h"
#include "Sending/TexteDuServeur.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/SSH/ErreurSSH.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// A failure that has no sentence of the user's: the SSH library's English text, which may carry
// the server's words (a disconnection message), goes to the system log only.
ErreurDEnvoi sansTexteDeLaBibliotheque(const QString& texte)
{
    JournalSysteme::avertissement(u"Pictavo — échec SSH : "_s + texteDuServeur(texte));
    return ErreurDEnvoi::reseau();
}

bool contientUn(const QString& texte, std::initializer_list<QStringView> morceaux)
{
    for (QStringView morceau : morceaux) {
        if (texte.contains(morceau))
            return true;
    }
    return false;
}

// A failure of the SSH session known only by the SSH library's text, which embeds the C
// library's texts for socket and name-resolution failures.
ErreurDEnvoi depuisTexte(const QString& texte)
{
    if (contientUn(texte,
            {u"Socket error: disconnected", u"Connection reset by peer", u"Broken pipe", u"Socket exception",
                u"Channel closed", u"Remote channel is closed", u"EOF", u"eof"}))
        return ErreurDEnvoi::reseau();
    if (contientUn(texte,
            {u"Connection refused", u"No route to host", u"Network is unreachable", u"Name or service not known",
                u"Temporary failure in name resolution", u"No address associated with hostname",
                u"Failed to resolve hostname", u"Timeout connecting", u"Connection timed out"}))
        return ErreurDEnvoi::injoignable();
    if (contientUn(texte, {u"no match for method", u"Couldn't agree"}))
        return ErreurDEnvoi::autre(traduire(u"Le serveur n'accepte aucun des algorithmes SSH de l'app."_s));
    return sansTexteDeLaBibliotheque(texte);
}

ErreurDEnvoi depuisSSH(const ErreurSSH& erreur, const QString& chemin)
{
    switch (erreur.genre) {
    case ErreurSSH::Genre::statutSFTP: {
        // The server's message, of any length and content, shows only as a short plain text.
        const QString message = texteDuServeur(erreur.description);
        switch (erreur.code) {
        case 2: return ErreurDEnvoi::dossierIntrouvable(chemin); // SSH_FX_NO_SUCH_FILE
        case 3: return ErreurDEnvoi::accesRefuse(chemin);        // SSH_FX_PERMISSION_DENIED
        case 6:                                                  // SSH_FX_NO_CONNECTION
        case 7: return ErreurDEnvoi::reseau(message);            // SSH_FX_CONNECTION_LOST
        case 14:                                                 // SSH_FX_NO_SPACE_ON_FILESYSTEM
        case 15: return ErreurDEnvoi::espaceInsuffisant();       // SSH_FX_QUOTA_EXCEEDED
        default: break;
        }
        // Any other status is the server's refusal of this request (a name too long, a folder in
        // the way...), which asking again does not change: never taken for a lost connection.
        return ErreurDEnvoi::accesRefuse(message.isEmpty() ? chemin : chemin + u" ("_s + message + u')');
    }
    case ErreurSSH::Genre::authentificationRefusee: return ErreurDEnvoi::identifiantsRefuses();
    case ErreurSSH::Genre::canal:
    case ErreurSSH::Genre::connexionPerdue: return ErreurDEnvoi::reseau();
    case ErreurSSH::Genre::cle: return ErreurDEnvoi::cleIllisible();
    case ErreurSSH::Genre::connexion: return depuisTexte(erreur.description);
    }
    return sansTexteDeLaBibliotheque(erreur.description);
}

} // namespace

ErreurDEnvoi SFTP::erreurDEnvoi(const std::exception_ptr& erreur, const QString& chemin)
{
    try {
        if (erreur)
            std::rethrow_exception(erreur);
    } catch (const HoteInconnu& hote) {
        return ErreurDEnvoi::hoteInconnu(hote.empreinte);
    } catch (const ErreurSSH& ssh) {
        return depuisSSH(ssh, chemin);
    } catch (...) {
    }
    // Send errors as they are, local files and everything else by the shared mapping.
    return depuisErreur(erreur);
}

std::optional<quint32> SFTP::codeDeStatut(const std::exception_ptr& erreur)
{
    try {
        if (erreur)
            std::rethrow_exception(erreur);
    } catch (const ErreurSSH& ssh) {
        if (ssh.genre == ErreurSSH::Genre::statutSFTP)
            return static_cast<quint32>(ssh.code);
    } catch (...) {
    }
    return std::nullopt;
}
