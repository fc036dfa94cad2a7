// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Instance/InstanceUnique.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

using namespace Qt::StringLiterals;

namespace {
// Settles at launch whether this process becomes the instance others reach over D-Bus. demarrer
// tries to register; failing that, it calls TransmettreEtActiver on the holder of the name, where
// the slots turn the call into signals. `inscrite` records a full registration, so the destructor
// withdraws only what this object took.
const QString chemin = u"/com/pictavo/Pictavo"_s;
const QString interface = u"com.pictavo.Pictavo.Instance"_s;
constexpr int delaiDeTransmission = 5000; // ms
} // namespace

const QString InstanceUnique::nomSurLeBus = u"com.pictavo.Pictavo"_s;

InstanceUnique::InstanceUnique(QDBusConnection b, QObject* parent) : QObject(parent), bus(std::move(b)) {}

InstanceUnique::~InstanceUnique()
{
    if (!inscrite)
        return;
    bus.unregisterObject(chemin);
    bus.unregisterService(nomSurLeBus);
}

InstanceUnique::Role InstanceUnique::demarrer(const QStringList& arguments)
{
    if (!bus.isConnected())
        return Role::seule;
    // The object goes up before the name, so that a launch finding the name taken also finds
    // something there to answer it.
    if (bus.registerObject(chemin, this, QDBusConnection::ExportScriptableSlots)) {
        if (bus.registerService(nomSurLeBus)) {
            inscrite = true;
            return Role::premiere;
        }
        bus.unregisterObject(chemin);
    }
    const QString jeton = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    qunsetenv("XDG_ACTIVATION_TOKEN"); // a token serves once
    QDBusMessage appel = QDBusMessage::createMethodCall(nomSurLeBus, chemin, interface, u"TransmettreEtActiver"_s);
    appel << arguments << jeton;
    // Blocks for at most 5 seconds; an error reply or a timeout makes this launch run alone.
    const QDBusMessage reponse = bus.call(appel, QDBus::Block, delaiDeTransmission);
    return reponse.type() == QDBusMessage::ReplyMessage ? Role::transmise : Role::seule;
}

void InstanceUnique::Transmettre(const QStringList& arguments)
{
    Q_EMIT argumentsRecus(arguments);
}

void InstanceUnique::TransmettreEtActiver(const QStringList& arguments, const QString& jeton)
{
    Q_EMIT argumentsRecus(arguments);
    Q_EMIT activationDemandee(jeton);
}
