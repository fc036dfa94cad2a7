// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include "platform/Conteneurs/Octets.h"

#include <QRegularExpression>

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

// The digest of the extended packet that a standard packet names, empty when it names none.
QByteArray guidNomme(QByteArrayView paquet)
{
    static const QRegularExpression nom(QStringLiteral(R"(HasExtendedXMP(?:\s*=\s*["']|\s*>)\s*([0-9A-Fa-f]{32}))"));
    const auto trouve = nom.match(QString::fromUtf8(paquet));
    return trouve.hasMatch() ? trouve.captured(1).toLatin1() : QByteArray();
}

} // namespace

ResultatDeFormat<QList<SegmentXMP>> segmentsXMPJPEG(const QByteArray& fichier)
{
    if (!commenceCommeUnJPEG(fichier))
        return EchecDeFormat::formatInattendu;
    const QByteArray& entete = enteteAPP1();
    QList<SegmentXMP> liste;
    qint64 p = 2;
    while (true) {
        const auto lu = marqueurSuivant(fichier, p);
        if (!lu)
            return lu.echec();
        const SegmentJPEG segment = *lu;
        if (segment.marqueur == MarqueurJPEG::debutDuScan || segment.marqueur == MarqueurJPEG::finDImage)
            return liste;
        if (segment.fin > fichier.size())
            return EchecDeFormat::structureInvalide;
        const qint64 debutDuPaquet = segment.debut + 4 + entete.size();
        if (segment.marqueur == MarqueurJPEG::app1 && segment.fin >= debutDuPaquet
            && QByteArrayView(fichier).sliced(segment.debut + 4, entete.size()) == entete)
            liste.append(SegmentXMP{segment, {debutDuPaquet, segment.fin}});
        p = segment.fin;
    }
}

ResultatDeFormat<QByteArray> sansXMPEnDouble(const QByteArray& fichier)
{
    const auto standards = segmentsXMPJPEG(fichier);
    if (!standards)
        return standards.echec();
    const QByteArray guid = standards->isEmpty()
        ? QByteArray()
        : guidNomme(
            QByteArrayView(fichier).sliced(standards->first().paquet.debut, standards->first().paquet.taille()));
    QList<SegmentJPEG> retires;
    for (qsizetype i = 1; i < standards->size(); ++i)
        retires.append((*standards)[i].segment);
    // The parts of extended XMP that the kept packet does not name belong to a former one.
    const QByteArray& etendu = enteteEtendu();
    qint64 p = 2;
    while (true) {
        const auto lu = marqueurSuivant(fichier, p);
        if (!lu)
            return lu.echec();
        const SegmentJPEG segment = *lu;
        if (segment.marqueur == MarqueurJPEG::debutDuScan || segment.marqueur == MarqueurJPEG::finDImage)
            break;
        const qint64 debutDuGUID = segment.debut + 4 + etendu.size();
        if (segment.marqueur == MarqueurJPEG::app1 && segment.fin >= debutDuGUID
            && QByteArrayView(fichier).sliced(segment.debut + 4, etendu.size()) == etendu) {
            const bool nomme = !guid.isEmpty() && segment.fin >= debutDuGUID + longueurDuGUID
                && QByteArrayView(fichier).sliced(debutDuGUID, longueurDuGUID).compare(guid, Qt::CaseInsensitive) == 0;
            if (!nomme)
                retires.append(segment);
        }
        p = segment.fin;
    }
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
        const qint64 debutDuPaquet = segment.debut + 4 + entete.size();
        if (segment.marqueur == MarqueurJPEG::app1 && segment.fin >= debutDuPaquet
            && QByteArrayView(fichier).sliced(segment.debut + 4, entete.size()) == entete)
            return SegmentXMP{segment, {debutDuPaquet, segment.fin}};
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

} // namespace PaquetXMP
