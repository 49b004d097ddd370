#pragma once

// Work other threads hand to the main thread; the player loop drains the queue once per frame.
class MainThreadTask
{
public:
    virtual ~MainThreadTask() = default;
    virtual void Run() = 0;
};

// Takes ownership: the task is deleted (under label Thread) after it has run. Any thread.
void PostMainThreadTask(MainThreadTask* task);
// Swaps the whole queue out under its lock, then runs and deletes the tasks in posting order.
// Tasks posted while this runs wait for the next call. Main thread only.
void ExecuteMainThreadTasks();
