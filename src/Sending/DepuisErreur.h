// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Erreurs/ErreurSysteme.h"
#include "Sending/ErreurDEnvoi.h"

#include <exception>

// The single mapping from failures of any layer to ErreurDEnvoi. Applied to an ErreurDEnvoi it
// changes nothing, so applying it twice is harmless.

// A library or system failure: transfer-library codes, errno values, SSH and SFTP codes. A
// cancellation (an aborted transfer, ECANCELED) becomes `annule`; an unreachable host
// `injoignable`; a time-out `reseau` saying that the service did not answer in time; a refused
// certificate or encrypted connection `certificatRefuse`; other network failures `reseau`; local
// failures (files, anything unknown) `autre` with messagePourErreur's sentence. The transfer
// library's own English sentences are never shown: a reply it cannot take is reponseIllisible,
// a lack of memory the unexpected error, anything else `reseau` without detail, the library's
// text going to the system log.
[[nodiscard]] ErreurDEnvoi depuisErreur(const ErreurSysteme& erreur);

// A reply whose body no reader can take (nested deeper than any listing, malformed in a way the
// transfer library refuses, larger than allowed): "La réponse du serveur est illisible." in the
// interface language, as `autre`, which is not retried.
[[nodiscard]] ErreurDEnvoi reponseIllisible();

// Whatever was thrown: an ErreurDEnvoi as it is, an ErreurSysteme or a std::system_error of errno
// by the mapping above, any other exception `autre` with its description.
[[nodiscard]] ErreurDEnvoi depuisErreur(const std::exception_ptr& erreur);
