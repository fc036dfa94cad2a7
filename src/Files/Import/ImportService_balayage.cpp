// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/ImportService.h"

#include "platform/Image/ExamenAvantDecodage.h"
#include "platform/Threads/SurUnFil.h"

#include <QCollator>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <dirent.h>

namespace {

// The form of a path once its links are resolved, to tell a file reached twice.
QString formeCanonique(const QFileInfo& info)
{
    const QString canonique = info.canonicalFilePath();
    return canonique.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonique;
}

QString sansExtension(const QString& chemin)
{
    const QString extension = QFileInfo(chemin).suffix();
    return extension.isEmpty() ? chemin : chemin.chopped(extension.size() + 1);
}

// The entries of a folder whose names are not valid UTF-8. Qt's names cannot reach them, and its
// walk passes them over in silence; they are collected under their decoded form, which no reading
// finds, so that the import reports them among the files it could not read. Folders among them are
// not entered.
QStringList nomsIndecodables(const QString& dossier)
{
    QStringList noms;
    DIR* flux = ::opendir(QFile::encodeName(dossier).constData());
    if (flux == nullptr)
        return noms;
    while (const dirent* entree = ::readdir(flux)) {
        const QByteArray nom(entree->d_name);
        if (nom.startsWith('.') || entree->d_type == DT_DIR || QFile::encodeName(QFile::decodeName(nom)) == nom)
            continue;
        noms.push_back(QFile::decodeName(nom));
    }
    ::closedir(flux);
    return noms;
}

std::optional<QByteArray> vignetteDe(const QString& chemin)
{
    const std::optional<QImage> image = ImageFileService::thumbnail(chemin, ImageFileService::tailleDesVignettes);
    if (!image)
        return std::nullopt;
    return ImageFileService::jpegData(*image, ImageFileService::qualiteDesVignettes);
}

ImageFileService::FileFacts faitsDe(const QString& chemin)
{
    ImageFileService::FileFacts faits = ImageFileService::readFacts(chemin);
    faits.normalize();
    return faits;
}

std::optional<ImportService::Ecart> ecartDe(const QString& chemin)
{
    // A name collected under its decoded form (nomsIndecodables) is not found under it.
    if (QFileInfo(chemin).fileName().contains(QChar::ReplacementCharacter) && !QFileInfo::exists(chemin))
        return ImportService::Ecart::nomIndecodable;
    if (ExamenAvantDecodage::examiner(chemin) == ExamenAvantDecodage::Verdict::tropGrand)
        return ImportService::Ecart::tropGrand;
    return std::nullopt;
}

} // namespace

bool ImportService::ScannedFile::estLisible() const
{
    return (facts.pixelWidth >= 1 && facts.pixelHeight >= 1) || thumbnail.has_value() || sansImage;
}

QList<ImportService::FichierTrouve> ImportService::collectFiles(const QStringList& chemins)
{
    QList<FichierTrouve> trouves;
    QSet<QString> dejaVus;
    const auto garder = [&](const QFileInfo& info, const QString& dossier) {
        if (!ImageFileService::estGere(info.fileName()))
            return;
        const QString forme = formeCanonique(info);
        if (dejaVus.contains(forme))
            return;
        dejaVus.insert(forme);
        trouves.push_back({info.filePath(), dossier});
    };
    for (const QString& chemin : chemins) {
        const QFileInfo choisi(QDir::cleanPath(QDir(chemin).absolutePath()));
        if (!choisi.exists())
            continue;
        if (!choisi.isDir()) {
            garder(choisi, choisi.absolutePath());
            continue;
        }
        // Without QDir::Hidden, hidden entries are neither listed nor entered; without
        // FollowSymlinks, a link to a folder is not entered.
        const auto indecodables = [&](const QString& dossier) {
            for (const QString& nom : nomsIndecodables(dossier))
                garder(QFileInfo(dossier + u'/' + nom), choisi.filePath());
        };
        indecodables(choisi.filePath());
        QDirIterator parcours(
            choisi.filePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
        while (parcours.hasNext()) {
            parcours.next();
            const QFileInfo info = parcours.fileInfo();
            garder(info, choisi.filePath());
            if (info.isDir() && !info.isSymLink())
                indecodables(info.filePath());
        }
    }
    // Qt's collator ignores the numeric mode in the C locale (plain code-point order): a session
    // without a language setting sorts as in English instead.
    QLocale langue;
    if (langue.language() == QLocale::C)
        langue = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collateur(langue);
    collateur.setNumericMode(true);
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(trouves.begin(), trouves.end(), [&collateur](const FichierTrouve& a, const FichierTrouve& b) {
        return collateur.compare(QFileInfo(a.chemin).fileName(), QFileInfo(b.chemin).fileName()) < 0;
    });
    return trouves;
}

QList<ImportService::Candidate> ImportService::groupCandidates(const QStringList& chemins)
{
    QStringList cles;
    QHash<QString, QStringList> fichiers;
    QHash<QString, QString> dossiers;
    for (const FichierTrouve& trouve : collectFiles(chemins)) {
        const QString cle = sansExtension(trouve.chemin).toLower();
        if (!dossiers.contains(cle)) {
            cles.push_back(cle);
            dossiers.insert(cle, trouve.dossier);
        }
        fichiers[cle].push_back(trouve.chemin);
    }
    QList<Candidate> candidats;
    for (const QString& cle : std::as_const(cles)) {
        if (auto candidat = makeCandidate(cle, fichiers, dossiers))
            candidats.push_back(std::move(*candidat));
    }
    return candidats;
}

std::optional<ImportService::Candidate> ImportService::makeCandidate(
    const QString& cle, const QHash<QString, QStringList>& fichiers, const QHash<QString, QString>& dossiers)
{
    const QStringList groupe = fichiers.value(cle);
    if (groupe.isEmpty())
        return std::nullopt;
    Candidate candidat{groupe.front(), std::nullopt, dossiers.value(cle)};
    if (groupe.size() < 2)
        return candidat;
    const auto premierRAW = std::find_if(groupe.cbegin(), groupe.cend(), ImageFileService::estUnFichierRAW);
    if (premierRAW == groupe.cend()) {
        candidat.companion = groupe.at(1);
        return candidat;
    }
    candidat.url = *premierRAW;
    const auto premiereImage = std::find_if_not(groupe.cbegin(), groupe.cend(), ImageFileService::estUnFichierRAW);
    if (premiereImage != groupe.cend())
        candidat.companion = *premiereImage;
    return candidat;
}

ImportService::ScannedFile ImportService::readCandidate(const Candidate& candidat)
{
    ScannedFile lu{candidat.url, candidat.companion, {}, std::nullopt, ImageFileService::estUnFichierRAW(candidat.url),
        candidat.dossier, ecartDe(candidat.url)};
    if (!lu.ecart) {
        lu.facts = faitsDe(candidat.url);
        lu.thumbnail = vignetteDe(candidat.url);
    }
    if (candidat.companion && !ecartDe(*candidat.companion)) {
        lu.facts = lu.facts.completee(faitsDe(*candidat.companion));
        if (!lu.thumbnail)
            lu.thumbnail = vignetteDe(*candidat.companion);
        if (lu.estLisible())
            lu.ecart.reset();
    }
    // Its texts are read, and the photo is shown as one whose image cannot be decoded.
    if (!lu.ecart && !lu.estLisible())
        lu.sansImage = ImageFileService::estSansImageAvecMetadonnees(candidat.url);
    return lu;
}

QCoro::Task<QList<ImportService::ScannedFile>> ImportService::scanner(
    QList<Candidate> candidats, std::shared_ptr<const std::atomic<bool>> arret)
{
    auto lecture = surUnFil([candidats = std::move(candidats), arret = std::move(arret)] {
        // As many readers as cores, each taking the next candidate; every slot is written by one
        // reader only, and the joins order the writes before the list is read.
        QList<ScannedFile> lus(candidats.size());
        ScannedFile* const cases = lus.data();
        std::atomic<qsizetype> suivant{0};
        const auto arrete = [&arret] { return arret && arret->load(); };
        const auto lire = [&] {
            for (qsizetype i = suivant++; i < candidats.size() && !arrete(); i = suivant++)
                cases[i] = readCandidate(candidats.at(i));
        };
        const qsizetype lecteurs = std::min<qsizetype>(std::max(QThread::idealThreadCount(), 1), candidats.size());
        {
            std::vector<std::jthread> fils;
            for (qsizetype n = 1; n < lecteurs; ++n)
                fils.emplace_back(lire);
            lire();
        }
        // A candidate not begun has no path.
        lus.removeIf([](const ScannedFile& lu) { return lu.url.isEmpty(); });
        return lus;
    });
    co_return co_await lecture; // a named future: see ImportService::importFiles
}
