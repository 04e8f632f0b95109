/*
 * Raises the calling thread to SCHED_FIFO just around the simulator's start, since a new thread
 * takes its creator's policy by default.
 */
#include "bench/receiver_on_time.h"

#include <pthread.h>
#include <sched.h>

bool StartReceiverOnTime(nmeasim::Simulator& receiver) {
  sched_param realTime{};
  // The lowest FIFO priority is enough to preempt normal-priority threads.
  realTime.sched_priority = sched_get_priority_min(SCHED_FIFO);
  const bool onTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0;
  receiver.Start();
  const sched_param normal{};
  pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal);
  return onTime;
}
