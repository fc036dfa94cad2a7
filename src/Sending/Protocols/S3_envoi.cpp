// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/S3.h"

#include "Models/Erreurs/ErreurSysteme.h"
#include "Sending/DepuisErreur.h"
#include "Sending/Protocols/ReponseS3.h"
#include "Sending/Protocols/SignatureS3.h"
#include "platform/Threads/FileSerie.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Uploads files to the bucket. envoyer picks the path by size: a single PUT of the whole file,
// hashed beforehand, or a multipart upload that opens, sends its parts in order and then
// completes. File reads and whole-file hashes run as jobs on one serial queue, and their failures
// come back as values that are thrown again in the awaiting coroutine. The multipart records in
// multiparts, guarded by verrou, outlive a call, so that a later one can skip the parts already
// confirmed; a failure that is not retried forgets the record and aborts the upload.
constexpr qint64 tailleDeLecture = qint64{4} * 1024 * 1024;

// Whole-file hashes and part reads of every S3 upload of the process, one at a time.
FileSerie& fileS3()
{
    static FileSerie file(u"pictavo.envoi.s3"_s);
    return file;
}

// What a read on the queue gives back: bytes (or a hash), or the failure.
struct Lecture {
    QByteArray octets;
    // When set, octets is empty and surLaFile throws this instead of returning bytes.
    std::optional<ErreurDEnvoi> erreur;
};

ErreurDEnvoi echecDeLecture(const QFile& fichier)
{
    return depuisErreur(ErreurSysteme::depuisFichierQt(int(fichier.error()), fichier.errorString()));
}

// Feeds the file to OpenSSL piece by piece, so memory use stays at one piece whatever the file's
// size. An empty file skips the loop and gives the SHA-256 of no bytes. The hexadecimal text
// travels as Latin-1 bytes because Lecture carries bytes.
Lecture hacher(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {{}, echecDeLecture(fichier)};
    // Owned by a smart pointer so that the early return on a read error frees the context too.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexte(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(contexte.get(), EVP_sha256(), nullptr);
    QByteArray piece(tailleDeLecture, Qt::Uninitialized);
    for (;;) {
        const qint64 lus = fichier.read(piece.data(), piece.size());
        if (lus < 0)
            return {{}, echecDeLecture(fichier)};
        if (lus == 0)
            break;
        EVP_DigestUpdate(contexte.get(), piece.constData(), size_t(lus));
    }
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int longueur = 0;
    EVP_DigestFinal_ex(contexte.get(), empreinte, &longueur);
    return {hexadecimal(QByteArrayView(reinterpret_cast<const char*>(empreinte), longueur)).toLatin1(), {}};
}

// A single read may return less than asked, so reads repeat until the length is reached or the
// file ends. Asking for 16 MiB with 4 MiB left gives 4 MiB, not an error.
Lecture lire(const QString& chemin, qint64 debut, qint64 longueur)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly) || !fichier.seek(qMax<qint64>(debut, 0)))
        return {{}, echecDeLecture(fichier)};
    QByteArray octets(longueur, Qt::Uninitialized);
    qint64 total = 0;
    while (total < longueur) {
        const qint64 lus = fichier.read(octets.data() + total, longueur - total);
        if (lus < 0)
            return {{}, echecDeLecture(fichier)};
        if (lus == 0)
            break;
        total += lus;
    }
    // The buffer was allocated uninitialised: the bytes past total were never written and must not
    // leave this function.
    octets.truncate(total);
    return {octets, {}};
}

QCoro::Task<QByteArray> surLaFile(std::function<Lecture()> travail)
{
    QFuture<Lecture> futur = fileS3().executer(std::move(travail));
    Lecture lecture = co_await futur;
    if (lecture.erreur)
        throw *lecture.erreur;
    co_return std::move(lecture.octets);
}

bool reussi(const ResultatDeTransfert& reponse)
{
    return reponse.statut >= 200 && reponse.statut <= 299;
}

// The failures that the send queue retries keep a multipart upload open for the next call.
bool repris(const ErreurDEnvoi& erreur)
{
    using Cas = ErreurDEnvoi::Cas;
    return erreur.cas() == Cas::reseau || erreur.cas() == Cas::tailleDifferente || erreur.cas() == Cas::injoignable;
}

} // namespace

QCoro::Task<QString> S3::empreinteDuFichier(QString fichier)
{
    std::function<Lecture()> travail = [fichier] { return hacher(fichier); };
    const QByteArray empreinte = co_await surLaFile(std::move(travail));
    co_return QString::fromLatin1(empreinte);
}

QCoro::Task<QByteArray> S3::lireMorceau(QString fichier, qint64 debut, qint64 longueur)
{
    std::function<Lecture()> travail = [fichier, debut, longueur] { return lire(fichier, debut, longueur); };
    co_return co_await surLaFile(std::move(travail));
}

QCoro::Task<> S3::envoyer(QString fichierLocal, QString cheminDistant, qint64, std::function<void(qint64)> progression)
{
    // The multipart path resumes by its own records; a single PUT always sends the whole file.
    const qint64 taille = QFileInfo(fichierLocal).size();
    // Exactly 64 MiB still goes in one PUT; one byte more takes the multipart path, with five
    // parts, the last of one byte.
    if (taille > tailleMaxEnUneFois) {
        co_await envoyerEnPlusieursParties(
            std::move(fichierLocal), taille, std::move(cheminDistant), std::move(progression));
        co_return;
    }
    QString empreinte = co_await empreinteDuFichier(fichierLocal);
    Envoi envoi{"PUT", AdresseS3::cleDeLObjet(cheminDistant), {}, {}, std::move(empreinte), fichierLocal,
        std::move(progression)};
    const ResultatDeTransfert reponse = co_await executer(std::move(envoi));
    if (!reussi(reponse))
        throw erreurPour(reponse, cheminDistant);
}

QCoro::Task<> S3::envoyerEnPlusieursParties(
    QString fichier, qint64 taille, QString chemin, std::function<void(qint64)> progression)
{
    const QString cle = AdresseS3::cleDeLObjet(chemin);
    // A private copy of the record: the lock is held only to read it or write it back, not while a
    // request is awaited.
    std::optional<EnvoiMultipart> etat;
    {
        const std::scoped_lock garde(verrou);
        const auto trouve = multiparts.constFind(chemin);
        // A record for the same path but another size describes other parts, so it is not resumed
        // and a new upload opens below.
        if (trouve != multiparts.cend() && trouve->taille == taille)
            etat = *trouve;
    }
    if (!etat) {
        Envoi ouverture{"POST", cle, {{u"uploads"_s, {}}}, {}, empreinteDuCorpsVide(), {}, {}};
        const ResultatDeTransfert reponse = co_await executer(std::move(ouverture));
        if (!reussi(reponse))
            throw erreurPour(reponse, chemin);
        const std::optional<QString> id = texteDeBalise(u"UploadId"_s, reponse.corps);
        // A success without an upload id leaves nothing to attach parts to; reported as a network
        // failure, it is one the queue retries.
        if (!id)
            throw ErreurDEnvoi::reseau();
        etat = EnvoiMultipart{*id, taille, {}};
        std::optional<QString> remplace;
        {
            // The earlier id is taken out under the lock, but its abort is awaited after this
            // block: a mutex must not stay held across a suspension.
            const std::scoped_lock garde(verrou);
            const auto ancien = multiparts.constFind(chemin);
            if (ancien != multiparts.cend())
                remplace = ancien->id;
            multiparts.insert(chemin, *etat);
        }
        // The upload of the file's earlier size is given up: its parts would stay stored.
        if (remplace) {
            QString cheminAncien = chemin;
            co_await abandonner(std::move(cheminAncien), std::move(*remplace));
        }
    }

    // Rounded up so that a partial last part counts: 100 MiB gives 7 parts, six of 16 MiB and one
    // of 4 MiB.
    const qint64 nombre = (taille + tailleDePartie - 1) / tailleDePartie;
    // C++ forbids co_await inside a catch handler, so the failure is kept here and the abort is
    // awaited after the try block.
    std::exception_ptr echec;
    try {
        for (qint64 n = 1; n <= nombre; ++n) {
            const qint64 debut = (n - 1) * tailleDePartie;
            const qint64 longueur = qMin(taille - debut, tailleDePartie);
            // Confirmed by an earlier call: not read or sent again, but counted in the progress.
            // Skipping part 3 reports 48 MiB.
            if (etat->etiquettes.contains(n)) {
                progression(debut + longueur);
                continue;
            }
            QByteArray morceau = co_await lireMorceau(fichier, debut, tailleDePartie);
            QString empreinte = empreinteSHA256(morceau);
            // Taken before morceau is moved into the request, which leaves it unusable for the
            // final progress.
            const qint64 lus = morceau.size();
            Envoi partie{"PUT", cle, {{u"partNumber"_s, QString::number(n)}, {u"uploadId"_s, etat->id}},
                std::move(morceau), std::move(empreinte), {},
                [progression, debut](qint64 envoyes) { progression(debut + envoyes); }};
            const ResultatDeTransfert reponse = co_await executer(std::move(partie));
            const std::optional<QByteArray> etiquette = reponse.entete("ETag");
            // A part without an ETag counts as failed even on a success status, since the
            // completion request must quote the tag of each part.
            if (!reussi(reponse) || !etiquette)
                throw erreurPour(reponse, chemin);
            etat->etiquettes.insert(n, *etiquette);
            {
                // Stored after each confirmed part, so a retried failure costs at most the part
                // that was under way.
                const std::scoped_lock garde(verrou);
                multiparts.insert(chemin, *etat);
            }
            progression(debut + lus);
        }

        QString corps = u"<CompleteMultipartUpload>"_s;
        // Part numbers must be listed in ascending order. The ETags are escaped because they
        // usually arrive with their double quotes.
        for (qint64 n = 1; n <= nombre; ++n) {
            corps += u"<Part><PartNumber>"_s + QString::number(n) + u"</PartNumber><ETag>"_s
                + QString::fromUtf8(etat->etiquettes.value(n)).toHtmlEscaped() + u"</ETag></Part>"_s;
        }
        corps += u"</CompleteMultipartUpload>"_s;
        QByteArray octets = corps.toUtf8();
        QString empreinte = empreinteSHA256(octets);
        Envoi fin{"POST", cle, {{u"uploadId"_s, etat->id}}, std::move(octets), std::move(empreinte), {}, {}};
        const ResultatDeTransfert reponse = co_await executer(std::move(fin));
        // S3 can answer a completion with status 200 and still put an error in the body, so a
        // non-empty Code element counts as a failure as well.
        if (!reussi(reponse) || !texteDeBalise(u"Code"_s, reponse.corps).value_or(QString()).isEmpty())
            throw erreurPour(reponse, chemin);
        const std::scoped_lock garde(verrou);
        multiparts.remove(chemin);
    } catch (...) {
        echec = std::current_exception();
    }
    if (!echec)
        co_return;
    const ErreurDEnvoi erreur = depuisErreur(echec);
    // For a retried failure the record stays in multiparts and the next call resumes from it. For
    // the others it is removed first, so that no later call resumes an upload that is being
    // aborted.
    if (!repris(erreur)) {
        {
            const std::scoped_lock garde(verrou);
            multiparts.remove(chemin);
        }
        QString id = etat->id;
        co_await abandonner(std::move(chemin), std::move(id));
    }
    throw erreur;
}

QCoro::Task<> S3::abandonner(QString chemin, QString id)
{
    Envoi abandon{"DELETE", AdresseS3::cleDeLObjet(chemin), {{u"uploadId"_s, id}}, {}, empreinteDuCorpsVide(), {}, {}};
    try {
        (void)co_await executer(std::move(abandon));
    } catch (const ErreurDEnvoi&) {
        // The abort's outcome changes nothing for the caller, who has the error that ended the upload.
    }
}
