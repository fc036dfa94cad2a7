// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/TranchesDuLancement.h"

#include "App/MarquesDuLancement.h"

void TranchesDuLancement::guetterSiDemande(QObject& parent)
{
    bool nombre = false;
    const int secondes = qEnvironmentVariableIntValue("PICTAVO_TRANCHES_DU_LANCEMENT", &nombre);
    if (!nombre || secondes <= 0)
        return;
    // Lives with its parent, and stops beating once its time is over.
    (void)new TranchesDuLancement(parent, secondes);
}

QByteArray TranchesDuLancement::ligne(long long finNs, double dureeMs)
{
    return QByteArray("pictavo-tranche ") + QByteArray::number(finNs) + ' ' + QByteArray::number(dureeMs, 'f', 1)
        + '\n';
}

TranchesDuLancement::TranchesDuLancement(QObject& parent, int secondes) : QObject(&parent)
{
    battement.setTimerType(Qt::PreciseTimer);
    battement.setInterval(1);
    connect(&battement, &QTimer::timeout, this, &TranchesDuLancement::battre);
    // From the loop's first turn: the start before it is the time to the first frame, which the
    // launch marks already tell.
    QTimer::singleShot(0, this, [this, secondes] {
        dernierNs = MarquesDuLancement::maintenant();
        finNs = dernierNs + static_cast<long long>(secondes) * 1'000'000'000LL;
        battement.start();
    });
}

void TranchesDuLancement::battre()
{
    const long long maintenant = MarquesDuLancement::maintenant();
    // The beat's own millisecond is not the loop's.
    const double dureeMs = double(maintenant - dernierNs) / 1e6 - 1.0;
    dernierNs = maintenant;
    if (dureeMs > seuilMs) {
        MarquesDuLancement::ecrire(ligne(maintenant, dureeMs));
    }
    if (maintenant >= finNs)
        battement.stop();
}
