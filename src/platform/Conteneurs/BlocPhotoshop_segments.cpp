// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/BlocPhotoshopEtapes.h"

#include "platform/Conteneurs/Octets.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace BlocPhotoshop {

namespace {

constexpr qint64 tourDuChampLongueur = 65536;

// The segments met by a plain walk from one position: up to the start of scan, or, when
// repairing, up to the next APP13 segment, whose declared end is left to the caller.
struct Troncon {
    QList<SegmentJPEG> segments;
    std::optional<SegmentJPEG> app13;
};

ResultatDeFormat<Troncon> troncon(const QByteArray& fichier, qint64 p, bool reparer)
{
    Troncon troncon;
    while (true) {
        const auto lu = marqueurSuivant(fichier, p);
        if (!lu)
            return lu.echec();
        if (lu->marqueur == MarqueurJPEG::debutDuScan)
            return troncon;
        if (lu->marqueur == MarqueurJPEG::finDImage)
            return EchecDeFormat::structureInvalide;
        if (reparer && lu->marqueur == MarqueurJPEG::app13) {
            troncon.app13 = *lu;
            return troncon;
        }
        if (lu->fin > fichier.size())
            return EchecDeFormat::structureInvalide;
        troncon.segments.append(*lu);
        p = lu->fin;
    }
}

// One APP13 segment whose end is being tried, with the walk that led to it.
struct Essai {
    qint64 depart = 0; // where the walk that met the segment began
    QList<SegmentJPEG> avant;
    qint64 debut = 0;
    qint64 candidat = 0; // the end being tried
};

} // namespace

ResultatDeFormat<QList<SegmentJPEG>> segments(const QByteArray& fichier, bool reparer)
{
    if (!commenceCommeUnJPEG(fichier))
        return EchecDeFormat::formatInattendu;
    // A depth-first search over the candidate ends of each APP13 segment, with an explicit stack
    // (a file may hold many segments) and one set of starting points known to fail.
    std::vector<Essai> pile;
    std::unordered_set<qint64> echecs;
    EchecDeFormat echec = EchecDeFormat::structureInvalide;
    qint64 p = 2;
    while (true) {
        const auto lu = troncon(fichier, p, reparer);
        if (lu && !lu->app13) {
            QList<SegmentJPEG> tous;
            for (const Essai& essai : pile)
                tous << essai.avant << SegmentJPEG{essai.debut, essai.candidat, MarqueurJPEG::app13};
            return tous << lu->segments;
        }
        if (lu) {
            pile.push_back({p, lu->segments, lu->app13->debut, lu->app13->fin - tourDuChampLongueur});
        } else {
            echecs.insert(p);
            echec = lu.echec();
        }
        // The next end to try, on the innermost segment that has one left.
        while (true) {
            if (pile.empty())
                return echec;
            Essai& essai = pile.back();
            qint64 suivant = essai.candidat + tourDuChampLongueur;
            while (suivant + 4 <= fichier.size() && echecs.contains(suivant))
                suivant += tourDuChampLongueur;
            if (suivant + 4 <= fichier.size()) {
                essai.candidat = suivant;
                p = suivant;
                break;
            }
            echecs.insert(essai.depart);
            pile.pop_back();
        }
    }
}

QList<SegmentJPEG> segmentsPhotoshop(const QByteArray& fichier, const QList<SegmentJPEG>& segments)
{
    const QByteArray& debut = entete();
    QList<SegmentJPEG> photoshop;
    for (const SegmentJPEG& segment : segments) {
        if (segment.marqueur == MarqueurJPEG::app13 && segment.fin - segment.debut >= 4 + debut.size()
            && QByteArrayView(fichier).sliced(segment.debut + 4, debut.size()) == debut)
            photoshop.append(segment);
    }
    return photoshop;
}

QList<QByteArray> charges(const QByteArray& fichier, const QList<SegmentJPEG>& photoshop)
{
    QList<QByteArray> charges;
    for (const SegmentJPEG& segment : photoshop) {
        const qint64 debut = segment.debut + 4 + entete().size();
        charges.append(fichier.sliced(debut, segment.fin - debut));
    }
    return charges;
}

QByteArray segmentsAPP13(const QByteArray& octets)
{
    QByteArray segments;
    for (qint64 debut = 0; debut < octets.size(); debut += plusGrandeCharge) {
        const QByteArrayView morceau
            = QByteArrayView(octets).sliced(debut).first(std::min(plusGrandeCharge, octets.size() - debut));
        segments.append(char(0xFF)).append(char(MarqueurJPEG::app13));
        segments.append(Octets::grandBoutiste16(quint16(2 + entete().size() + morceau.size())));
        segments.append(entete()).append(morceau);
    }
    return segments;
}

QByteArray inserer(const QByteArray& nouveaux, const QList<SegmentJPEG>& anciens, const QByteArray& fichier)
{
    if (!anciens.isEmpty()) {
        QByteArray resultat = fichier.first(anciens.first().debut);
        resultat.append(nouveaux);
        qint64 position = anciens.first().debut;
        for (const SegmentJPEG& ancien : anciens) {
            resultat.append(QByteArrayView(fichier).sliced(position, ancien.debut - position));
            position = ancien.fin;
        }
        return resultat.append(QByteArrayView(fichier).sliced(position));
    }
    qint64 point = 2;
    if (const auto tous = segments(fichier, false)) {
        for (const SegmentJPEG& segment : *tous) {
            if (segment.marqueur < 0xE0 || segment.marqueur > 0xEC)
                break;
            point = segment.fin;
        }
    }
    QByteArray resultat = fichier;
    return resultat.insert(point, nouveaux);
}

} // namespace BlocPhotoshop
