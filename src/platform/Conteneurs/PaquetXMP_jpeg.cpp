// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include "platform/Conteneurs/Octets.h"

namespace PaquetXMP {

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
