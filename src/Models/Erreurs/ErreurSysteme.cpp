// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Erreurs/ErreurSysteme.h"

#include "Models/Langues/LangueInterface.h"
#include "platform/Log/JournalSysteme.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {
// The transfer library's codes that have a user text (values of its stable CURLcode list).
namespace Curl {
constexpr int unsupportedProtocol = 1; // among others, a reply in HTTP/0.9
constexpr int couldntResolveProxy = 5;
constexpr int couldntResolveHost = 6;
constexpr int couldntConnect = 7;
constexpr int weirdServerReply = 8;
constexpr int http2 = 16;
constexpr int partialFile = 18;
constexpr int readError = 26;
constexpr int outOfMemory = 27;
constexpr int operationTimedOut = 28;
constexpr int sslConnectError = 35;
constexpr int gotNothing = 52;
constexpr int sendError = 55;
constexpr int recvError = 56;
constexpr int sslCertProblem = 58;
constexpr int sslCipher = 59;
constexpr int peerFailedVerification = 60;
constexpr int badContentEncoding = 61;
constexpr int filesizeExceeded = 63;
constexpr int sslCaCertBadFile = 77;
constexpr int sslIssuerError = 83;
constexpr int sslPinnedPubKeyNotMatch = 90;
constexpr int sslInvalidCertStatus = 91;
constexpr int http2Stream = 92;
} // namespace Curl

constexpr int qtFichierPermissionsError = 13; // QFileDevice::PermissionsError
constexpr int qtVerrouLockFailedError = 1;    // QLockFile::LockFailedError
constexpr int qtVerrouPermissionError = 2;    // QLockFile::PermissionError

// Every transfer failure has a sentence of the program's; this one goes with the failures that have
// none of their own, whose library text is logged instead of shown.
constexpr const char16_t* echangeEchoue = u"L'échange avec le serveur a échoué.";

bool parmi(int code, std::initializer_list<int> codes)
{
    for (int c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

// The French text of an errno that a file or socket call can meet, or none.
const char16_t* texteDeLErrno(int code)
{
    // Both refusals, EPERM and EACCES, get the same sentence, since the user sees the same
    // obstacle.
    if (parmi(code, {EPERM, EACCES}))
        return u"Le système refuse l'accès à ce fichier.";
    if (code == ENOENT)
        return u"Fichier introuvable.";
    if (parmi(code, {ENOSPC, EDQUOT}))
        return u"Le disque est plein.";
    if (code == EROFS)
        return u"Le disque est en lecture seule.";
    if (code == EIO)
        return u"Le disque a signalé une erreur de lecture ou d'écriture.";
    if (code == EFBIG)
        return u"Le fichier est trop grand pour ce disque.";
    // A null result tells the caller to look for another text; it is not an error in itself.
    return nullptr;
}

// The French text of a failure, or none when it has no user text of its own.
const char16_t* texteFrancais(const ErreurSysteme& erreur)
{
    // A code has a meaning only within its domain: 1 is an unsupported protocol under curl but a
    // lock already held under verrouQt. The domain is therefore chosen before any code is
    // compared.
    switch (erreur.domaine) {
    case DomaineDErreur::curl:
        // This must come before the general test of couldntConnect below. Code 7 with ENETUNREACH
        // blames the Internet connection, while code 7 with ECONNREFUSED goes on to say that the
        // service is unreachable.
        if (erreur.code == Curl::couldntConnect && parmi(erreur.codeSysteme, {ENETUNREACH, ENETDOWN}))
            return u"Pas de connexion à Internet.";
        if (erreur.code == Curl::operationTimedOut)
            return u"Le service n'a pas répondu à temps.";
        if (parmi(erreur.code, {Curl::couldntResolveProxy, Curl::couldntResolveHost, Curl::couldntConnect}))
            return u"Le service est injoignable.";
        if (parmi(erreur.code, {Curl::partialFile, Curl::gotNothing, Curl::sendError, Curl::recvError}))
            return u"La connexion a été perdue.";
        // Handshake, certificate and cipher failures share one sentence, so the precise cause is
        // not in the text shown.
        if (parmi(erreur.code,
                {Curl::sslConnectError, Curl::sslCertProblem, Curl::sslCipher, Curl::peerFailedVerification,
                    Curl::sslCaCertBadFile, Curl::sslIssuerError, Curl::sslPinnedPubKeyNotMatch,
                    Curl::sslInvalidCertStatus}))
            return u"La connexion sécurisée a échoué.";
        if (parmi(erreur.code,
                {Curl::unsupportedProtocol, Curl::weirdServerReply, Curl::http2, Curl::badContentEncoding,
                    Curl::filesizeExceeded, Curl::http2Stream}))
            return u"La réponse du serveur est illisible.";
        // A read error concerns the data being sent, so the errno may explain it better: code 26
        // with EACCES gives the refused-access sentence. An errno without a text falls through to
        // the general sentence at the end of this case.
        if (erreur.code == Curl::readError && erreur.codeSysteme != 0)
            if (const char16_t* systeme = texteDeLErrno(erreur.codeSysteme))
                return systeme;
        if (erreur.code == Curl::outOfMemory)
            return u"Une erreur inattendue est survenue.";
        // The constant itself must be returned, not a copy of its text, because messagePourErreur
        // recognises it by address. This last return also means that the curl domain never gives
        // null.
        return echangeEchoue;
    // An errno without a French sentence gives null, and the system's own description is then
    // shown.
    case DomaineDErreur::posix: return texteDeLErrno(erreur.code);
    case DomaineDErreur::fichierQt:
        // The errno is tried first because it is more precise than Qt's code: a write error with
        // ENOSPC says that the disk is full. Zero means that no errno was recorded.
        if (const char16_t* systeme = erreur.codeSysteme != 0 ? texteDeLErrno(erreur.codeSysteme) : nullptr)
            return systeme;
        if (erreur.code == qtFichierPermissionsError)
            return u"Le système refuse l'accès à ce fichier.";
        return nullptr;
    case DomaineDErreur::verrouQt:
        if (erreur.code == qtVerrouLockFailedError)
            return u"Le fichier est verrouillé.";
        if (erreur.code == qtVerrouPermissionError)
            return u"Le système refuse l'accès à ce fichier.";
        return nullptr;
    // These domains have no sentences here, so their description is what the user reads.
    case DomaineDErreur::ssh:
    case DomaineDErreur::sftp:
    case DomaineDErreur::autre: return nullptr;
    }
    // Reached when domaine holds a value that no case handles; the description is shown then too.
    return nullptr;
}
} // namespace

ErreurSysteme ErreurSysteme::depuisErrno(int code)
{
    char tampon[256] = {};
    // The GNU strerror_r returns its text, in the buffer or in static storage.
    const char* texte = strerror_r(code, tampon, sizeof tampon);
    // The C library writes its text in the locale's encoding, hence fromLocal8Bit. The QString
    // takes its own copy, so nothing points into tampon once the function returns. The errno is
    // already in code, which leaves codeSysteme at 0.
    return {DomaineDErreur::posix, code, 0, QString::fromLocal8Bit(texte)};
}

ErreurSysteme ErreurSysteme::depuisCurl(int code, const QString& description, int codeSysteme)
{
    // The description of a curl failure serves the log only, since texteFrancais always finds a
    // sentence for this domain.
    return {DomaineDErreur::curl, code, codeSysteme, description};
}

ErreurSysteme ErreurSysteme::depuisFichierQt(int code, const QString& description, int codeSysteme)
{
    // codeSysteme is read as an errno by texteFrancais and takes precedence over code when it has
    // a sentence.
    return {DomaineDErreur::fichierQt, code, codeSysteme, description};
}

ErreurSysteme ErreurSysteme::depuisVerrouQt(int code, const QString& description)
{
    // The lock sentences depend on code alone, so codeSysteme stays at 0.
    return {DomaineDErreur::verrouQt, code, 0, description};
}

ErreurSysteme ErreurSysteme::depuisSsh(int code, const QString& description, int codeSysteme)
{
    // Both codes are kept in the value, but messagePourErreur uses only the description, which
    // must therefore make sense to a user.
    return {DomaineDErreur::ssh, code, codeSysteme, description};
}

ErreurSysteme ErreurSysteme::depuisSftp(int code, const QString& description)
{
    return {DomaineDErreur::sftp, code, 0, description};
}

ErreurSysteme ErreurSysteme::autre(const QString& description)
{
    // With no code to look up, the description is the whole message.
    return {DomaineDErreur::autre, 0, 0, description};
}

QString messagePourErreur(const ErreurSysteme& erreur)
{
    const char16_t* francais = texteFrancais(erreur);
    // This compares addresses, not texts. Only the general sentence hides the cause, so its code
    // and library description go to the log.
    if (francais == echangeEchoue)
        JournalSysteme::avertissement(
            u"Pictavo — échec de transfert %1 : %2"_s.arg(erreur.code).arg(erreur.description));
    // The French sentence is the key given to traduire, so rewording one above also changes the
    // key that is looked up.
    if (francais != nullptr)
        return traduire(QString::fromUtf16(francais));
    // The description is returned as it was received, without translation, and an empty one gives
    // an empty message.
    return erreur.description;
}
