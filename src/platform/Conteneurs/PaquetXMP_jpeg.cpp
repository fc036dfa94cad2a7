// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include "platform/Conteneurs/Octets.h"

#include <QRegularExpression>

#include <algorithm>

namespace PaquetXMP {

namespace {

// The 35 bytes that open the payload of a segment of extended XMP, followed by the 32 hexadecimal
// digits of the extended packet's digest, its full length and the offset of the part.
const QByteArray& enteteEtendu()
{
    static const QByteArray entete("http://ns.adobe.com/xmp/extension/", 35);
    return entete;
}
constexpr qint64 longueurDuGUID = 32;
// Far beyond what any writer puts there (a few hundred kilobytes of history or thumbnails), and
// small enough to be held in memory with the file.
constexpr qint64 tailleMaximaleDeLEtendu = 16 * 1024 * 1024;

// The digest of the extended packet that a standard packet names, empty when it names none.
QByteArray guidNomme(QByteArrayView paquet)
{
    static const QRegularExpression nom(QStringLiteral(R"(HasExtendedXMP(?:\s*=\s*["']|\s*>)\s*([0-9A-Fa-f]{32}))"));
    const auto trouve = nom.match(QString::fromUtf8(paquet));
    return trouve.hasMatch() ? trouve.captured(1).toLatin1() : QByteArray();
}

// The segments of the image in file order: those before the first scan, which must walk soundly
// to it, then those that follow it (between the scans of a progressive image, say), as far as they
// walk.
ResultatDeFormat<QList<SegmentJPEG>> segmentsDuJPEG(const QByteArray& fichier)
{
    if (!commenceCommeUnJPEG(fichier))
        return EchecDeFormat::formatInattendu;
    QList<SegmentJPEG> liste;
    qint64 p = 2;
    while (true) {
        const auto lu = marqueurSuivant(fichier, p);
        if (!lu)
            return lu.echec();
        if (lu->marqueur == MarqueurJPEG::finDImage)
            return liste;
        if (lu->marqueur == MarqueurJPEG::debutDuScan) {
            const auto longueur = Octets::entierGrandBoutiste(fichier, lu->debut + 2, 2);
            if (!longueur || *longueur < 2 || lu->debut + 2 + qint64(*longueur) > fichier.size())
                return liste;
            liste.append(segmentsApresLeScan(lectureDe(fichier), lu->debut + 2 + qint64(*longueur)));
            return liste;
        }
        if (lu->fin > fichier.size())
            return EchecDeFormat::structureInvalide;
        liste.append(*lu);
        p = lu->fin;
    }
}

// A part of extended XMP: its digest, the length of the whole packet, its offset and its bytes.
struct PartieEtendue {
    QByteArrayView guid;
    qint64 longueur = 0;
    qint64 decalage = 0;
    QByteArrayView octets;
};

std::optional<PartieEtendue> partieEtendue(const QByteArray& fichier, const SegmentJPEG& segment)
{
    const QByteArray& etendu = enteteEtendu();
    const qint64 debut = segment.debut + 4;
    if (segment.marqueur != MarqueurJPEG::app1 || segment.fin < debut + etendu.size() + longueurDuGUID + 8
        || QByteArrayView(fichier).sliced(debut, etendu.size()) != etendu)
        return std::nullopt;
    const qint64 guid = debut + etendu.size();
    const qint64 donnees = guid + longueurDuGUID + 8;
    return PartieEtendue{QByteArrayView(fichier).sliced(guid, longueurDuGUID),
        qint64(*Octets::entierGrandBoutiste(fichier, guid + longueurDuGUID, 4)),
        qint64(*Octets::entierGrandBoutiste(fichier, guid + longueurDuGUID + 4, 4)),
        QByteArrayView(fichier).sliced(donnees, segment.fin - donnees)};
}

// Whether an APP1 segment opens with `entete`, of which `debut` gives the bytes from its payload on.
bool ouvertPar(const SegmentJPEG& segment, QByteArrayView debut, const QByteArray& entete)
{
    return segment.marqueur == MarqueurJPEG::app1 && segment.fin >= segment.debut + 4 + entete.size()
        && debut.first(std::min(debut.size(), entete.size())) == entete;
}

QByteArrayView chargeDe(const QByteArray& fichier, const SegmentJPEG& segment)
{
    return QByteArrayView(fichier).sliced(segment.debut + 4, segment.fin - segment.debut - 4);
}

bool estEtendu(const QByteArray& fichier, const SegmentJPEG& segment)
{
    return ouvertPar(segment, chargeDe(fichier, segment), enteteEtendu());
}

bool estStandard(const QByteArray& fichier, const SegmentJPEG& segment)
{
    return ouvertPar(segment, chargeDe(fichier, segment), enteteAPP1());
}

// Every segment of extended XMP; none when the segments cannot be walked.
QList<SegmentJPEG> partiesEtendues(const QByteArray& fichier)
{
    QList<SegmentJPEG> parties;
    if (const auto segments = segmentsDuJPEG(fichier)) {
        for (const SegmentJPEG& segment : *segments) {
            if (estEtendu(fichier, segment))
                parties.append(segment);
        }
    }
    return parties;
}

// The file without the segments (which lie inside it and do not overlap).
QByteArray sansSegments(const QByteArray& fichier, QList<SegmentJPEG> retires)
{
    if (retires.isEmpty())
        return fichier;
    std::sort(
        retires.begin(), retires.end(), [](const SegmentJPEG& a, const SegmentJPEG& b) { return a.debut < b.debut; });
    QByteArray nouveau;
    nouveau.reserve(fichier.size());
    qint64 depuis = 0;
    for (const SegmentJPEG& segment : retires) {
        nouveau.append(QByteArrayView(fichier).sliced(depuis, segment.debut - depuis));
        depuis = segment.fin;
    }
    nouveau.append(QByteArrayView(fichier).sliced(depuis));
    return nouveau;
}

} // namespace

std::optional<QByteArray> xmpEtenduJPEG(const QByteArray& fichier, QByteArrayView guid)
{
    const auto segments = segmentsDuJPEG(fichier);
    if (!segments || guid.size() != longueurDuGUID)
        return std::nullopt;
    std::optional<QByteArray> paquet;
    QList<std::pair<qint64, qint64>> couverts;
    for (const SegmentJPEG& segment : *segments) {
        const auto partie = partieEtendue(fichier, segment);
        if (!partie || partie->guid.compare(guid, Qt::CaseInsensitive) != 0)
            continue;
        if (!paquet) {
            if (partie->longueur <= 0 || partie->longueur > fichier.size()
                || partie->longueur > tailleMaximaleDeLEtendu)
                return std::nullopt;
            paquet = QByteArray(partie->longueur, '\0');
        }
        if (partie->longueur != paquet->size() || partie->decalage < 0
            || partie->decalage + partie->octets.size() > paquet->size())
            return std::nullopt;
        std::copy(partie->octets.begin(), partie->octets.end(), paquet->begin() + partie->decalage);
        couverts.append({partie->decalage, partie->decalage + partie->octets.size()});
    }
    if (!paquet)
        return std::nullopt;
    // Every byte of the packet must come from a part.
    std::sort(couverts.begin(), couverts.end());
    qint64 jusquA = 0;
    for (const auto& [debut, fin] : couverts) {
        if (debut > jusquA)
            return std::nullopt;
        jusquA = std::max(jusquA, fin);
    }
    if (jusquA != paquet->size())
        return std::nullopt;
    // The digest names the packet: parts that overlap with other bytes, or a packet changed by a
    // tool that kept the old digest, do not give it.
    if (Octets::md5(*paquet).toHex().compare(guid.toByteArray(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return paquet;
}

namespace {

// The digest of the extended packet that the file's standard packets name: the first packet's
// when it names one, else that of the last later packet that does, which other readers take (the
// program's rewrite then keeps the first packet alone). Empty when none names one.
QByteArray guidDuFichier(const QByteArray& fichier)
{
    const auto standards = segmentsXMPJPEG(fichier);
    if (!standards)
        return {};
    QByteArray guid;
    for (qsizetype i = 0; i < standards->size(); ++i) {
        const PlageDOctets& paquet = (*standards)[i].paquet;
        const QByteArray nomme = guidNomme(QByteArrayView(fichier).sliced(paquet.debut, paquet.taille()));
        if (nomme.isEmpty())
            continue;
        guid = nomme;
        if (i == 0)
            break;
    }
    return guid;
}

} // namespace

std::optional<QByteArray> xmpEtendu(const QByteArray& fichier)
{
    const QByteArray guid = guidDuFichier(fichier);
    return guid.isEmpty() ? std::nullopt : xmpEtenduJPEG(fichier, guid);
}

ResultatDeFormat<QByteArray> avecXMPEtendu(const QByteArray& fichier, const QByteArray& guid, const QByteArray& paquet)
{
    const auto standards = segmentsXMPJPEG(fichier);
    if (!standards)
        return standards.echec();
    if (standards->isEmpty())
        return EchecDeFormat::introuvable;
    if (guid.size() != longueurDuGUID || paquet.isEmpty() || paquet.size() > 0xFFFFFFFF)
        return EchecDeFormat::tropGrand;
    constexpr qint64 parPartie = 65400;
    QByteArray parties;
    for (qint64 decalage = 0; decalage < paquet.size(); decalage += parPartie) {
        const QByteArray charge = enteteEtendu() + guid + Octets::grandBoutiste32(quint32(paquet.size()))
            + Octets::grandBoutiste32(quint32(decalage)) + paquet.mid(decalage, parPartie);
        parties.append(char(0xFF)).append(char(MarqueurJPEG::app1));
        parties.append(Octets::grandBoutiste16(quint16(charge.size() + 2))).append(charge);
    }
    // Parts of any former extended packet go: their bytes would mix with the new ones.
    QByteArray nouveau = sansSegments(fichier, partiesEtendues(fichier));
    const auto premier = segmentsXMPJPEG(nouveau);
    if (!premier || premier->isEmpty())
        return EchecDeFormat::structureInvalide;
    nouveau.insert(premier->first().segment.fin, parties);
    return nouveau;
}

ResultatDeFormat<QList<SegmentXMP>> segmentsXMPJPEG(const QByteArray& fichier)
{
    const auto segments = segmentsDuJPEG(fichier);
    if (!segments)
        return segments.echec();
    QList<SegmentXMP> liste;
    for (const SegmentJPEG& segment : *segments) {
        if (estStandard(fichier, segment))
            liste.append(SegmentXMP{segment, {segment.debut + 4 + enteteAPP1().size(), segment.fin}});
    }
    return liste;
}

ResultatDeFormat<QByteArray> sansXMPEnDouble(const QByteArray& fichier)
{
    const auto segments = segmentsDuJPEG(fichier);
    const auto standards = segmentsXMPJPEG(fichier);
    if (!segments || !standards)
        return segments ? standards.echec() : segments.echec();
    const QByteArray guid = standards->isEmpty()
        ? QByteArray()
        : guidNomme(
            QByteArrayView(fichier).sliced(standards->first().paquet.debut, standards->first().paquet.taille()));
    QList<SegmentJPEG> retires;
    for (qsizetype i = 1; i < standards->size(); ++i)
        retires.append((*standards)[i].segment);
    // The parts of extended XMP that the kept packet does not name belong to a former one.
    for (const SegmentJPEG& segment : *segments) {
        if (!estEtendu(fichier, segment))
            continue;
        const auto partie = partieEtendue(fichier, segment);
        if (guid.isEmpty() || !partie || partie->guid.compare(guid, Qt::CaseInsensitive) != 0)
            retires.append(segment);
    }
    return sansSegments(fichier, retires);
}

ResultatDeFormat<SegmentXMP> segmentJPEG(const QByteArray& fichier)
{
    if (!commenceCommeUnJPEG(fichier))
        return EchecDeFormat::formatInattendu;
    const QByteArray& entete = enteteAPP1();
    qint64 p = 2;
    while (true) {
        const auto lu = marqueurSuivant(fichier, p);
        if (!lu)
            return lu.echec();
        const SegmentJPEG segment = *lu;
        if (segment.marqueur == MarqueurJPEG::debutDuScan || segment.marqueur == MarqueurJPEG::finDImage)
            return EchecDeFormat::introuvable;
        if (segment.fin > fichier.size())
            return EchecDeFormat::structureInvalide;
        if (estStandard(fichier, segment))
            return SegmentXMP{segment, {segment.debut + 4 + entete.size(), segment.fin}};
        p = segment.fin;
    }
}

ResultatDeFormat<QByteArray> remplacerJPEG(const QByteArray& fichier, const QByteArray& paquet)
{
    const auto trouve = segmentJPEG(fichier);
    if (!trouve)
        return trouve.echec();
    const qint64 longueur = 2 + enteteAPP1().size() + qint64(paquet.size());
    if (longueur > 0xFFFF)
        return EchecDeFormat::tropGrand;
    const SegmentJPEG& ancien = trouve->segment;
    QByteArray nouveau;
    nouveau.reserve(fichier.size() - (ancien.fin - ancien.debut) + 2 + longueur);
    nouveau.append(QByteArrayView(fichier).first(ancien.debut));
    nouveau.append(char(0xFF)).append(char(MarqueurJPEG::app1));
    nouveau.append(Octets::grandBoutiste16(quint16(longueur)));
    nouveau.append(enteteAPP1()).append(paquet);
    nouveau.append(QByteArrayView(fichier).sliced(ancien.fin));
    return nouveau;
}

bool partiesDeLEtenduNomme(const QByteArray& fichier)
{
    const QByteArray guid = guidDuFichier(fichier);
    if (guid.isEmpty())
        return false;
    const QList<SegmentJPEG> parties = partiesEtendues(fichier);
    return std::any_of(parties.cbegin(), parties.cend(), [&](const SegmentJPEG& segment) {
        const auto partie = partieEtendue(fichier, segment);
        return partie && partie->guid.compare(guid, Qt::CaseInsensitive) == 0;
    });
}

bool xmpApresLeScan(const LectureDOctets& lire, qint64 debut)
{
    const qint64 entete = std::max(enteteAPP1().size(), enteteEtendu().size());
    for (const SegmentJPEG& segment : segmentsApresLeScan(lire, debut)) {
        if (segment.marqueur != MarqueurJPEG::app1)
            continue;
        const QByteArray charge = lire(segment.debut + 4, std::min(entete, segment.fin - segment.debut - 4));
        if (ouvertPar(segment, charge, enteteAPP1()) || ouvertPar(segment, charge, enteteEtendu()))
            return true;
    }
    return false;
}

} // namespace PaquetXMP
