// The page's offline copy: a service worker keeps this build's files, so
// that after one visit the page starts with no network. A new build's worker
// fills its own cache beside the old one and waits; once this page has all
// its files, it is told to take over, so the next visit is wholly the new
// build and a running page is never served half of another. startedUnder is
// the worker that served this page (null on a first visit); newBuildReady is
// called once another has become the active one, however that came about:
// the browser may activate a waiting worker on its own, and another tab may
// have let it take over before this page looked.
export async function keepPageOffline(startedUnder, newBuildReady) {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) {
        return;
    }
    let registration;
    try {
        registration = await navigator.serviceWorker.register('service-worker.js');
    } catch {
        return; // the page still works, only not offline (a private window, say)
    }
    let told = false;
    const lookForNewBuild = () => {
        if (
            !told &&
            startedUnder !== null &&
            registration.active !== null &&
            registration.active !== startedUnder
        ) {
            told = true;
            newBuildReady();
        }
    };
    // A worker of a new build, waiting already or still installing.
    const follow = (worker) => {
        if (!worker) {
            return;
        }
        worker.addEventListener('statechange', () => {
            if (worker.state === 'installed') {
                worker.postMessage('take-over');
            } else if (worker.state === 'activated') {
                lookForNewBuild();
            }
        });
        if (worker.state === 'installed') {
            worker.postMessage('take-over');
        }
    };
    follow(registration.waiting);
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
    navigator.serviceWorker.addEventListener('controllerchange', lookForNewBuild);
    lookForNewBuild();
    // Each visit asks for a new build at once: the browser's own look after
    // a navigation may come late. Offline the ask fails, and nothing is lost.
    if (startedUnder !== null) {
        registration.update().catch(() => {});
    }
}
